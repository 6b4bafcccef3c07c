// The exported function behind window.tessarionTest: one question at a time from the page's main thread,
// the answer kept until the next question so the page can read it.
#include "PageProbeWeb.h"

#include "PageProbe.h"

#include <emscripten/emscripten.h>

#include <memory>
#include <string>

namespace {

std::unique_ptr<app::PageProbe> probe;
std::string lastAnswer;

}  // namespace

void app::exposePageProbe(platform::Engine& engine) { probe = std::make_unique<PageProbe>(engine); }

extern "C" EMSCRIPTEN_KEEPALIVE const char* tessarion_probe(const char* question, const char* argument)
{
    lastAnswer = probe ? probe->answer(question, argument) : "null";
    return lastAnswer.c_str();
}
