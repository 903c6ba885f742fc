// CArray: the class library's growable array. The storage and its growth
// rule are the class library's GrowableArray (growable_array.h), which the
// cycle model uses too, so the program's arrays grow exactly as the model's.
#pragma once

#include <utility>

#include "platform/afx/growable_array.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public GrowableArray<TYPE> {
 public:
  using GrowableArray<TYPE>::GrowableArray;
  using GrowableArray<TYPE>::operator[];

  // Unchecked like operator[]: the caller keeps 0 <= i < GetSize().
  TYPE GetAt(int i) const { return (*this)[i]; }
  void SetAt(int i, ARG_TYPE value) { (*this)[i] = value; }
  TYPE& ElementAt(int i) { return (*this)[i]; }
  const TYPE& ElementAt(int i) const { return (*this)[i]; }
  // Sets element i, growing the array first when i is past its end. False
  // when i is negative or memory runs out.
  bool SetAtGrow(int i, ARG_TYPE value) {
    if (i < 0) return false;
    if (i >= this->GetSize() && !this->SetSize(i + 1)) return false;
    (*this)[i] = value;
    return true;
  }
  // Appends the elements of src; returns the index of the first, -1 on failure.
  int Append(const CArray& src) {
    const int first = this->GetSize();
    if (&src == this) {
      const CArray copy(src);
      return Append(copy);
    }
    if (!this->SetSize(first + src.GetSize())) return -1;
    for (int i = 0; i < src.GetSize(); ++i) (*this)[first + i] = src[i];
    return first;
  }
  // Drops capacity beyond the count (the class library's FreeExtra). An
  // array without storage is allocated at max(count, step), so a copy made
  // with step 0 is exactly as large as the count; the step is then restored.
  void FreeExtra() {
    if (this->GetCapacity() == this->GetSize()) return;
    CArray exact;
    if (!exact.SetSize(this->GetSize(), 0)) return;
    for (int i = 0; i < this->GetSize(); ++i) exact[i] = (*this)[i];
    exact.SetSize(exact.GetSize(), this->GetGrowBy());
    *this = std::move(exact);
  }
};
