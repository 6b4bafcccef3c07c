// The backend's answer words, spelled once; answers are compared with them whole and case-sensitively.
#pragma once

#include <string_view>

namespace BazaOdgovori {

inline constexpr std::string_view OK = "OK";
inline constexpr std::string_view Greska = "Greska";
inline constexpr std::string_view NEMA = "NEMA";
inline constexpr std::string_view IMA = "IMA";
inline constexpr std::string_view ZAUZETO = "ZAUZETO";
inline constexpr std::string_view VecPr = "VecPr";
inline constexpr std::string_view ImaZah = "ImaZah";

}  // namespace BazaOdgovori
