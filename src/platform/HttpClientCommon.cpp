// The part of HttpClient that is the same in every build, whatever carries the transfers: the shared
// client and the list of live clients that pollAll() goes through.
#include <algorithm>
#include <vector>

#include "platform/HttpClient.h"

namespace platform {
namespace {

// Every live client, for pollAll(). Main thread only, like the clients themselves.
std::vector<HttpClient*>& liveClients()
{
    static std::vector<HttpClient*> clients;
    return clients;
}

}  // namespace

void HttpClient::enlist() { liveClients().push_back(this); }

void HttpClient::delist() { std::erase(liveClients(), this); }

HttpClient& HttpClient::shared()
{
    static HttpClient client;
    return client;
}

void HttpClient::pollAll()
{
    // A copy: a completion may create or destroy a client.
    const std::vector<HttpClient*> clients = liveClients();
    for (HttpClient* client : clients)
        if (std::find(liveClients().begin(), liveClients().end(), client) != liveClients().end() && client->inFlight() > 0)
            client->poll();
}

}  // namespace platform
