// A ShowMessage for the model's tests: records every message the program's
// build of the model shows, with its arguments decoded the way the language
// library's formats read them.
#pragma once

#include <string>
#include <vector>

struct RecordedMessage {
  int id = 0;
  unsigned flags = 0;
  std::vector<long long> numbers;   // the integer arguments, in order
  std::u16string path;              // the text argument of 135, 140 and 141
};

// Messages shown since the last ClearMessages().
const std::vector<RecordedMessage>& Messages();
void ClearMessages();
