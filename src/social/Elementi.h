// Finds a panel's elements and components by name under the panel and fails with one message that names
// every missing one.
#pragma once

#include "platform/Element.h"

#include <stdexcept>
#include <string>
#include <string_view>

class Elementi {
public:
    explicit Elementi(platform::Element& panel) : panel_(panel) {}
    // Throws when anything asked for was missing.
    ~Elementi() noexcept(false)
    {
        if (!nema_.empty() && std::uncaught_exceptions() == 0)
            throw std::runtime_error("panel \"" + panel_.name() + "\" lacks:" + nema_);
    }

    void operator()(std::string_view ime, platform::Element*& e)
    {
        e = panel_.find(ime);
        if (!e) nema_ += " " + std::string(ime);
    }
    template <class T>
    void operator()(std::string_view ime, T*& t)
    {
        platform::Element* e = panel_.find(ime);
        t = e ? e->get<T>() : nullptr;
        if (!t) nema_ += " " + std::string(ime);
    }

private:
    platform::Element& panel_;
    std::string nema_;
};
