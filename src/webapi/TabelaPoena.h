#pragma once
// The backend's two score tables; each value is the letter a score request carries after "T=".

enum class TabelaPoena : char {
    Single = 's',  // single player
    Mec = 'm',     // online match
};
