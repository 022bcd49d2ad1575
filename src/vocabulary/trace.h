// The debug trace: with /DEBUG, one time-stamped line per step of the run into ZalDebug.dat in the
// current directory. The run owns the one Trace and hands it to the steps that write to it.
#pragma once

#include <string>
#include <string_view>

#include "vocabulary/fatal.h"

class Trace {
 public:
  bool on() const { return on_; }
  void SwitchOn() { on_ = true; }

  // Appends "dd.mm.yy hh:mm:ss : text \r\n" while the trace is on. The file is opened and closed
  // for every line, so each line is in it even if the run ends next. A trace that cannot be
  // written ends the run.
  Status Log(std::string_view text) const;

 private:
  bool on_ = false;
};

// One line of the trace file, as Trace::Log writes it.
std::string TraceLine(std::string_view date, std::string_view time, std::string_view text);
