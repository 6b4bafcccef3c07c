// The completions of an HTTP client's requests, from the start of each until its completion runs.
#include "platform/HttpCompletions.h"

#include <iterator>

#include "base/Verify.h"

namespace platform {

void HttpCompletions::expect(HttpClient::RequestId id, HttpClient::Completion done)
{
    waiting_.emplace(id, std::move(done));
}

void HttpCompletions::finish(HttpClient::RequestId id, HttpResponse response)
{
    const auto it = waiting_.find(id);
    VERIFY(it != waiting_.end(), "an answer came for a request that is not expected");
    finished_.push_back({id, std::move(it->second), std::move(response)});
    waiting_.erase(it);
}

void HttpCompletions::drop(HttpClient::RequestId id)
{
    waiting_.erase(id);
    const auto matches = [id](const Finished& f) { return f.id == id; };
    std::erase_if(finished_, matches);
    std::erase_if(due_, matches);
}

void HttpCompletions::abandon(HttpClient::RequestId id)
{
    if (const auto it = waiting_.find(id); it != waiting_.end()) {
        it->second = nullptr;
        return;
    }
    drop(id);
}

void HttpCompletions::run()
{
    due_.insert(due_.end(), std::make_move_iterator(finished_.begin()), std::make_move_iterator(finished_.end()));
    finished_.clear();
    while (!due_.empty()) {
        Finished next = std::move(due_.front());
        due_.pop_front();
        if (next.done) next.done(std::move(next.response));
    }
}

}  // namespace platform
