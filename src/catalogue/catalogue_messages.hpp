#pragma once
// The backup list's and the catalogue maintenance's messages: each id of the language files with
// its built-in German text.
#include <string_view>

#include "lang/message.hpp"

namespace brv::catalogue {

inline constexpr lang::Message kCatalogueMessages[] = {
    {L"MSG_26", L"Das Backup \"%s\" ist Fehlerhaft - soll es gel\u00f6scht werden?"},
    {L"LIST_UNAVAILABLE", L"offline"},
    {L"LIST_KEPT", L"(behalten)"},
    {L"LIST_TO_BE_REMOVED", L"(entf\u00e4llt)"},
    {L"LIST_UNDATED", L"(undatiert)"},
    {L"MSG_22", L"Soll das Backup wirklich gel\u00f6scht werden?"},
    {L"MSG_27", L"Backup steht schon in der Liste!"},
    {L"SEARCH_1", L"Das Backup \"%s\" ist unvollst\u00e4ndig und wird nicht in die Liste aufgenommen."},
    {L"SET_FOLDER_LINE", L"%s (%s KB)"},
    {L"SET_KEPT",
     L"Das Verzeichnis %s wurde nicht gel\u00f6scht, denn %s. Nur sein Eintrag wurde aus der Liste "
     L"entfernt."},
    {L"SET_KEPT_ROOT", L"es ist ein Laufwerk, eine Freigabe oder kein vollst\u00e4ndiger Pfad"},
    {L"SET_KEPT_NAME", L"sein Name ist nicht der Name des Backups \"%s\""},
    {L"SET_KEPT_FOREIGN", L"es enth\u00e4lt \"%s\", das zu keinem Backup geh\u00f6rt"},
    {L"SET_UNAVAILABLE",
     L"Das Backup %s liegt auf %s, das gerade nicht erreichbar ist. Bitte das Laufwerk anschlie\u00dfen "
     L"oder die Verbindung herstellen und die Liste neu \u00f6ffnen."},
};

// The message `id` of this table; an id missing from it does not build.
consteval const lang::Message& Msg(std::wstring_view id) { return lang::In(kCatalogueMessages, id); }

}  // namespace brv::catalogue
