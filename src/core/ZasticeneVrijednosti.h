// The value encryptor's operations under the names every holder of protected values uses. Points,
// coins, stocks and hints are held only as ciphertext: read by decrypting at the point of use, changed
// only by one decrypt-modify-encrypt step that replaces the whole text.
#pragma once

#include "platform/ValueEncryptor.h"

#include <functional>
#include <string>
#include <string_view>

class ZasticeneVrijednosti {
public:
    // Bound to the build's encryptor; tests may bind others.
    std::function<std::string(int)> EncryptInt = [](int v) { return platform::ValueEncryptor::build().EncryptInt(v); };
    std::function<int(std::string_view)> DecryptInt = [](std::string_view t) {
        return platform::ValueEncryptor::build().DecryptInt(t);
    };
    std::function<std::string(std::string_view)> DecryptString = [](std::string_view t) {
        return platform::ValueEncryptor::build().DecryptString(t);
    };

    // vrijednost (ciphertext) becomes the encryption of its value + razlika; returns the new value for
    // the one label update that shows it.
    int Promijeni(std::string& vrijednost, int razlika) const
    {
        const int nova = DecryptInt(vrijednost) + razlika;
        vrijednost = EncryptInt(nova);
        return nova;
    }
};
