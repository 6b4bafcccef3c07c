// One outgoing hub payload in the send lists of the connection state (StanjeVeze), written by NoobHubSlanje.
#pragma once

#include <memory>
#include <string>

class NoobHub;

struct SaljiClass {
    // The client that is to write it. Not owned: a client the screens dropped counts as closed, so its
    // records leave the queue unwritten instead of touching a destroyed object.
    std::weak_ptr<NoobHub> server;
    // The payload; "0" marks a record already written (swept at the end of a queue pass).
    std::string poruka;
    // Waits for an acknowledgement once written.
    bool saProvjerom = false;
    // Game seconds when the record entered the waiting list.
    float vrijeme = 0;
};
