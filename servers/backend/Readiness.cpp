// Ready means the store answered a query just now.
#include "Readiness.h"

namespace tessarion::backend {

HttpAnswer Readiness::answer() const
{
    if (storage_.reachable()) return HttpAnswer{200, "text/plain; charset=utf-8", "ready\n"};
    return HttpAnswer{503, "text/plain; charset=utf-8", "database unreachable\n"};
}

}  // namespace tessarion::backend
