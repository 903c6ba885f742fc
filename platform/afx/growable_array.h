// GrowableArray<T>: the growable array of the device's class library (the
// storage under CArray), used also by the cycle model for the history and the
// month grid. Header only and free of the platform's API, so the model (and
// the Today item, which links no class library) can use it.
//
// Growth rule, kept exactly because the history's capacity is observable by
// its users (the Edit dates dialog copies it, the loader sizes it):
// - An array without storage is allocated at max(count, growBy).
// - When a new count exceeds the capacity, the new capacity is the larger of
//   the new count and capacity + step, where step is growBy or, when growBy
//   is 0, one eighth of the current count held within 4..1024.
// - Shrinking keeps the capacity; SetSize(0) and RemoveAll release storage.
// - Elements that appear by growing are value-initialised (0 for numbers).
//
// Nothing throws: allocation uses nothrow new and a failed allocation leaves
// the array as it was and reports false (or -1 from Add).
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

template <typename T>
class GrowableArray {
 public:
  GrowableArray() = default;
  ~GrowableArray() { delete[] m_data; }

  GrowableArray(const GrowableArray& other) : m_growBy(other.m_growBy) { Copy(other); }
  GrowableArray& operator=(const GrowableArray& other) {
    if (this != &other) Copy(other);
    return *this;
  }
  GrowableArray(GrowableArray&& other) noexcept { Swap(other); }
  GrowableArray& operator=(GrowableArray&& other) noexcept {
    if (this != &other) {
      GrowableArray moved(std::move(other));
      Swap(moved);
    }
    return *this;
  }

  int GetSize() const { return m_size; }
  int GetCount() const { return m_size; }
  int GetUpperBound() const { return m_size - 1; }
  bool IsEmpty() const { return m_size == 0; }
  // Allocated elements; at least GetSize().
  int GetCapacity() const { return m_capacity; }
  // The growth step as set; 0 means "computed from the count".
  int GetGrowBy() const { return m_growBy; }

  T* GetData() { return m_data; }
  const T* GetData() const { return m_data; }

  // Unchecked, like the device's class library: the caller keeps 0 <= i < GetSize().
  T& operator[](int i) { return m_data[i]; }
  const T& operator[](int i) const { return m_data[i]; }

  // Checked access for callers that cannot vouch for the index.
  bool IsValidIndex(int i) const { return i >= 0 && i < m_size; }

  // Sets the count; growBy < 0 keeps the current step. False when the
  // count is negative or too large, or memory runs out; the array is then
  // unchanged.
  bool SetSize(int newSize, int growBy = -1) {
    if (newSize < 0 || newSize > MaxCount()) return false;
    if (growBy >= 0) m_growBy = growBy;

    if (newSize == 0) {
      delete[] m_data;
      m_data = nullptr;
      m_size = m_capacity = 0;
      return true;
    }
    if (m_data == nullptr) {
      const int capacity = std::max(newSize, m_growBy);
      T* data = new (std::nothrow) T[static_cast<std::size_t>(capacity)]();
      if (data == nullptr) return false;
      m_data = data;
      m_size = newSize;
      m_capacity = capacity;
      return true;
    }
    if (newSize <= m_capacity) {
      // Elements past the old count are reset so that growing again shows zeros.
      for (int i = m_size; i < newSize; ++i) m_data[i] = T();
      for (int i = newSize; i < m_size; ++i) m_data[i] = T();
      m_size = newSize;
      return true;
    }
    const int step = GrowthStep();
    // [newSize, MaxCount()]: capacity + step may pass the limit; the count never does.
    const long long wanted = std::max<long long>(newSize, static_cast<long long>(m_capacity) + step);
    const int capacity = static_cast<int>(std::min<long long>(wanted, MaxCount()));
    T* data = new (std::nothrow) T[static_cast<std::size_t>(capacity)]();
    if (data == nullptr) return false;
    for (int i = 0; i < m_size; ++i) data[i] = std::move(m_data[i]);
    delete[] m_data;
    m_data = data;
    m_size = newSize;
    m_capacity = capacity;
    return true;
  }

  // Appends value; returns its index, or -1 when memory runs out.
  int Add(const T& value) {
    const int index = m_size;
    if (!SetSize(m_size + 1)) return -1;
    m_data[index] = value;
    return index;
  }

  // Inserts count copies of value before index. An index at or past the end
  // grows the array first (the gap holds zeros), as the class library does.
  bool InsertAt(int index, const T& value, int count = 1) {
    if (index < 0 || count <= 0) return false;
    if (index >= m_size) {
      if (static_cast<long long>(index) + count > MaxCount()) return false;
      if (!SetSize(index + count)) return false;
    } else {
      if (static_cast<long long>(m_size) + count > MaxCount()) return false;
      const int oldSize = m_size;
      if (!SetSize(m_size + count)) return false;
      std::move_backward(m_data + index, m_data + oldSize, m_data + oldSize + count);
    }
    for (int i = index; i < index + count; ++i) m_data[i] = value;
    return true;
  }

  // Removes count elements from index; a range that does not lie inside the
  // array removes nothing and reports false.
  bool RemoveAt(int index, int count = 1) {
    if (index < 0 || count < 0 || index > m_size || count > m_size - index) return false;
    std::move(m_data + index + count, m_data + m_size, m_data + index);
    for (int i = m_size - count; i < m_size; ++i) m_data[i] = T();
    m_size -= count;
    return true;
  }

  void RemoveAll() { SetSize(0); }

  // Makes this array hold the elements of src; the growth step stays this array's.
  bool Copy(const GrowableArray& src) {
    if (this == &src) return true;
    if (!SetSize(src.m_size)) return false;
    for (int i = 0; i < src.m_size; ++i) m_data[i] = src.m_data[i];
    return true;
  }

  // The step used for the next growth beyond the capacity.
  int GrowthStep() const {
    if (m_growBy > 0) return m_growBy;
    return std::clamp(m_size / 8, 4, 1024);
  }

 private:
  static constexpr int MaxCount() {
    return static_cast<int>(std::min<std::size_t>(INT_MAX, PTRDIFF_MAX / sizeof(T)));
  }

  void Swap(GrowableArray& other) noexcept {
    std::swap(m_data, other.m_data);
    std::swap(m_size, other.m_size);
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_growBy, other.m_growBy);
  }

  T* m_data = nullptr;
  int m_size = 0;
  int m_capacity = 0;
  int m_growBy = 0;
};
