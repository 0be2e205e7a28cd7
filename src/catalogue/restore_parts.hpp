#pragma once
// The four parts a set can give back, and how the user sees them named.
#include <string>

#include "catalogue/catalogue_ports.hpp"
#include "catalogue/restore_messages.hpp"

namespace brv::catalogue {

enum class RestorePart { Mail, Program, User, Registry };
inline constexpr RestorePart kAllParts[] = {RestorePart::Mail, RestorePart::Program, RestorePart::User,
                                            RestorePart::Registry};

inline constexpr MessageText kPartMail{L"PART_MAIL", L"Mail-Verzeichnis"};
inline constexpr MessageText kPartProgram{L"PART_PROG", L"Programmverzeichnis"};
inline constexpr MessageText kPartUser{L"PART_USER", L"Benutzerverzeichnis"};
inline constexpr MessageText kPartRegistry{L"PART_REG", L"Registrydaten"};

// The part a step of the description restores; the keys are those of section INFOS.
RestorePart PartOfStepKey(const std::wstring& key);
std::wstring PartName(const CatalogueMessages& messages, RestorePart part);

}  // namespace brv::catalogue
