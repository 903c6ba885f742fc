/*
 * Stands in for the program's message functions: ShowMessage and ShowCausedMessage hand their
 * variable arguments to one decoder, which appends a record to a shared log and answers 1. A gtest
 * listener, registered during static initialization, clears that log before each test, so
 * Messages() holds only what the current test caused.
 */
#include "tests/model/message_sink.h"

#include <cstdarg>

#include <gtest/gtest.h>

#include "model/show_message.h"
#include "platform/api/wintypes.h"

namespace {

std::vector<RecordedMessage>& Log() {
  static std::vector<RecordedMessage> log;
  return log;
}

// Every test starts with an empty record, whatever the previous test showed.
class ClearMessagesBeforeEachTest : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override { Log().clear(); }
};

const bool registered = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new ClearMessagesBeforeEachTest);
  return true;
}();

}  // namespace

const std::vector<RecordedMessage>& Messages() { return Log(); }
void ClearMessages() { Log().clear(); }

namespace {

int Record(int id, unsigned flags, va_list args) {
  RecordedMessage message;
  message.id = id;
  message.flags = flags;
  // The id alone decides which arguments are pulled and in what order, so each case must match
  // what callers pass. An id not listed is still logged, with its arguments unread.
  switch (id) {
    case 131:
      message.numbers.push_back(va_arg(args, int));
      message.numbers.push_back(va_arg(args, int));
      break;
    case 135:
    case 141:
      message.path = va_arg(args, const WCHAR*);
      break;
    case 140:
      message.path = va_arg(args, const WCHAR*);
      message.numbers.push_back(va_arg(args, int));
      break;
    default:
      break;
  }
  Log().push_back(message);
  return 1;   // IDOK
}

}  // namespace

int ShowMessage(int id, unsigned flags, ...) {
  va_list args;
  va_start(args, flags);
  const int answer = Record(id, flags, args);
  va_end(args);
  return answer;
}

int ShowCausedMessage(int id, int, unsigned flags, ...) {
  va_list args;
  va_start(args, flags);
  const int answer = Record(id, flags, args);
  va_end(args);
  return answer;
}
