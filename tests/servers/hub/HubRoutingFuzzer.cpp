// libFuzzer target: the hub's routing with tickets (subscriptions, "Ulaz", presence addressing, rooms,
// friend pairing, matchmaking) driven by arbitrary operations of four connections.
//
// Input: lines, each one operation: byte 0 picks the connection, byte 1 the operation, the rest is its text.
// Operations: subscribe the text; publish the text; present a valid hub ticket for the text; subscribe to
// the room named by field 0 as field 1 with a valid match ticket for fields 1 and 2; disconnect.
#include "Hub.h"

#include "common/Tickets.h"
#include "hub/HubPoruke.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

using namespace tessarion::hubserver;

namespace {

// Every frame the hub hands over must be one whole payload frame.
struct CheckingReceiver : Receiver {
    void deliver(std::string_view frame) override
    {
        if (!frame.starts_with(HubPoruke::porukaPocetak) || !frame.ends_with(HubPoruke::porukaKraj))
            std::abort();
    }
};

constexpr std::int64_t now = 1'900'000'000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto tickets = std::make_shared<const tessarion::servers::Tickets>("fuzz-secret");
    int rooms = 0;
    Hub hub(Hub::Options{
        .newRoom = [&] { return "room" + std::to_string(++rooms); },
        .tickets = tickets,
        .unixNow = [] { return now; },
    });
    constexpr ClientId connections = 4;
    CheckingReceiver receivers[connections];
    bool connected[connections] = {};
    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (!input.empty()) {
        std::size_t end = input.find('\n');
        std::string_view line = input.substr(0, end);
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
        if (line.size() < 2)
            continue;
        ClientId slot = static_cast<unsigned char>(line[0]) % connections;
        ClientId client = slot + 1;
        std::string_view text = line.substr(2);
        if (!connected[slot]) {
            hub.connect(client, receivers[slot]);
            connected[slot] = true;
        }
        switch (static_cast<unsigned char>(line[1]) % 5) {
            case 0:
                hub.subscribe(client, text);
                break;
            case 1:
                hub.publish(client, text);
                break;
            case 2:
                hub.publish(client, HubPoruke::ZahtjevUlaz(tickets->signHub(text, now)));
                break;
            case 3: {
                std::string_view room = HubPoruke::Polje(text, 0).value_or("");
                std::string_view own = HubPoruke::Polje(text, 1).value_or("");
                std::string_view other = HubPoruke::Polje(text, 2).value_or("");
                hub.subscribe(client, HubPoruke::KanalMeca(room, own, tickets->signMatch(room, own, other, now)));
                break;
            }
            default:
                hub.disconnect(client);
                connected[slot] = false;
                break;
        }
    }
    for (ClientId slot = 0; slot < connections; ++slot)
        hub.disconnect(slot + 1);
    if (hub.presence().online() != 0 || hub.searchersWaiting() != 0 || !hub.channelNames().empty())
        std::abort();  // everybody left: nothing may stay behind
    return 0;
}
