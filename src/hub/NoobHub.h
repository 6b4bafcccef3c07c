// The hub client: one TCP connection to the message hub, with subscribe, immediate and queued sending, and
// the receive step that the screens poll from their timers. No thread and no timer of its own.
#pragma once

#include "hub/RezacOkvira.h"
#include "platform/TcpClient.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Instances are always held by std::shared_ptr (stanje().veza.server, stanje().veza.server2): queued records refer
// to their client weakly. A new instance is made for every connection; a closed one is not reopened by the
// screens, only by the sending layer after a failed write.
class NoobHub : public std::enable_shared_from_this<NoobHub> {
public:
    // sendData: written at once, or queued for the sending component's next pass.
    enum class Brza { Ne,
        Da };
    // sendData: appends "|V-" + seconds since start and waits for "JPr" (queued sends only).
    enum class SaProvjerom { Ne,
        Da };
    // BrisiPoruke: which of the shared lists to clear.
    enum class Poslate { Ne,
        Da };
    enum class Unikatne { Ne,
        Da };

    // Bytes read per receiveData call at most.
    static constexpr std::size_t velicinaBafera = 2048;
    // receiveMsg may hold at most this much after a cut: twice the hub's largest frame. A hub that starts a
    // frame and never ends it cannot grow the client's memory past it; the connection is dropped instead.
    static constexpr std::size_t najviseNeobradjenog = 2 * 64 * 1024;

    // Decrypts host and port from the build configuration (hubHost, hubPort) and takes how to connect
    // (hubTls, caFile); not connected.
    NoobHub();

    // Hub server address and port.
    std::string host;
    std::int32_t port = 0;
    // Plain TCP or TLS (certificate and host name checked), and the trusted authorities.
    platform::TcpOptions nacinVeze;
    // Game seconds before which the sending layer does not try to reconnect this client again.
    float sljedeciPokusaj = -1e9f;
    // Why the last setupSocket failed (for TLS the certificate check's reason); empty after a success.
    std::string greskaVeze;
    // Received payloads waiting for the screens; a screen overwrites an entry it handled with "0|0".
    std::vector<std::string> poruke;
    // True from a successful setupSocket until closeSocket, or until the connection is lost.
    bool socket_ready = false;
    // The connection was lost (the hub closed it, it broke, or the hub overran najviseNeobradjenog) and the
    // screens have not closed it: sends fail, so that the sending layer reconnects and subscribes again.
    bool prekinuta = false;
    // The connection; it is also the stream (read, write, flush, data available).
    platform::TcpClient tcp_socket;
    // Received text not yet cut into frames.
    std::string receiveMsg;
    // Read buffer.
    std::array<std::uint8_t, velicinaBafera> data{};
    // The whole channel text of the last subscription, for subscribing again after a reconnect.
    std::string kanal;
    // Field 1 of the last channel text, the own player id: own acknowledged payloads are not acknowledged.
    std::string igracID;
    // The room whose numbered payloads this client has seen, and how far: a resubscription to it asks the
    // hub for what came after (subscribe writes "Nastavi").
    std::string sobaBrojeva;
    RezacOkvira::Brojevi brojevi;

    // Connects (blocking), no-delay on. True on success; any failure returns false and changes nothing.
    bool setupSocket();
    // Only when connected: remembers the channel and the own id, writes the subscribe frame, preceded by
    // "Ulaz" with stanje().veza.hubKarta when the own id is a registered player's and a ticket is held, and for
    // a match room followed by "Nastavi" with the numbers seen in that room (none for a new room). On a
    // lost connection it only remembers them, for the subscription (and "Ulaz") after the reconnect.
    void subscribe(const std::string& channel);
    // Frames and writes the payload. Not connected: writes nothing and returns true. False when the write
    // failed or the connection is lost (the connection then counts as lost). An empty payload writes
    // nothing: it only reports whether the connection is up (the sending layer's reconnect request).
    bool send(std::string_view payload);
    // Brza::Da: send at once, the result ignored (SaProvjerom has no effect); on a lost connection the
    // payload is queued instead, to go out after the reconnect. Otherwise the payload (with the "|V-"
    // suffix when SaProvjerom::Da) joins the end of the shared outgoing queue.
    void sendData(std::string payload, Brza brza, SaProvjerom saProvjerom);
    // At most one read of up to 2048 bytes when data is available, then at most 30 frames cut (see
    // RezacOkvira): payloads go to poruke, acknowledgements are queued, "JPr" removes waiting records.
    // End of stream, a broken connection or an overrun of najviseNeobradjenog loses the connection (the
    // frames already complete stay to be cut); any loss queues a reconnect request for the sending layer.
    void receiveData();
    // Flushes the stream and empties receiveMsg and poruke.
    void clearData();
    // Clears the shared waiting list (poslate) and/or the shared list of received acknowledged payloads.
    static void BrisiPoruke(Poslate poslate, Unikatne unikatne);
    // Only when connected or lost: clears both shared lists (for every client), closes, not connected.
    void closeSocket();
    // Leaving a channel means closing the connection: closeSocket when connected.
    void unsubscribe();
    // Gives up a connection that still looks open but carries nothing (a link that died without a word):
    // it counts as lost, and the sending layer makes it again and subscribes. `zasto` goes to the log.
    void PrekiniVezu(std::string_view zasto);

    // The "|V-" suffix for a time in seconds: the shortest text that reads back as the same float.
    static std::string OznakaVremena(float sekunde);

private:
    // Closes the socket and marks the connection lost; the text of an unfinished frame is dropped; queues
    // the sending layer's reconnect request. `zasto` goes to the log: a lost connection is rare enough to say.
    void izgubiVezu(std::string_view zasto);
};
