// The message of a failed binding.
#include "platform/LayoutBinder.h"

namespace platform {

std::string LayoutBinder::message() const {
  std::string m = "screen \"" + screen_ + "\": ";
  for (size_t i = 0; i < missing_.size(); ++i) m += (i ? ", " : "") + missing_[i];
  return m;
}

}  // namespace platform
