#pragma once
// Every request of an HttpClient from its start until its completion has run: the part of the client that is
// the same whatever carries its transfers (curl, the browser's fetch). Answers wait here in the order they
// came until the client's poll() runs their completions.

#include <cstddef>
#include <deque>
#include <map>

#include "platform/HttpClient.h"

namespace platform {

class HttpCompletions {
public:
    // A request was started; `done` runs once its answer has come (finish()) and run() is called.
    void expect(HttpClient::RequestId id, HttpClient::Completion done);
    // The answer of an expected request came; its completion runs in the next run().
    void finish(HttpClient::RequestId id, HttpResponse response);
    // Forgets a request: its completion never runs, even while run() is under way. Unknown ids are ignored.
    void drop(HttpClient::RequestId id);
    // A request still waiting for its answer keeps going without its completion; one already answered is
    // dropped. Unknown ids are ignored.
    void abandon(HttpClient::RequestId id);
    // Runs the completions of the answers that came so far. Completions may start, finish or drop requests:
    // answers that come meanwhile run in the next run().
    void run();
    // Requests expected and whose completions have not run (or been dropped) yet.
    std::size_t size() const { return waiting_.size() + finished_.size() + due_.size(); }

private:
    struct Finished {
        HttpClient::RequestId id = 0;
        HttpClient::Completion done;
        HttpResponse response;
    };

    std::map<HttpClient::RequestId, HttpClient::Completion> waiting_;
    std::deque<Finished> finished_;
    // While run() runs completions: the ones of this pass still due.
    std::deque<Finished> due_;
};

}  // namespace platform
