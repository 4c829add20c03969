// State registration (inscrição estadual) check digits for the 27 Brazilian
// states. Each state publishes its own layout: length, fixed prefixes, the
// weights of each check digit and how a remainder becomes a digit. This unit
// knows those layouts and nothing else; it needs no Qt, so plain C++ code can
// link it too.
#pragma once

#include <string_view>

namespace platform::stateid {

/// True when `registration` is a well-formed registration of `state`.
///
/// `state` is the two-letter code ("SP", "mg" is accepted too). The registration
/// may carry the usual punctuation (".", "-", "/", ",", ";", ":") and blanks at
/// either end; everything else must be a digit, except the "P" that opens the
/// São Paulo rural-producer form. An empty registration and "ISENTO" are accepted
/// for every state (participants that are not ICMS taxpayers have none), and also
/// for "EX", the code of foreign participants, which accepts nothing else.
/// Any other state code is refused.
bool isValidRegistration(std::string_view registration, std::string_view state);

} // namespace platform::stateid

/// Entry with the contract of the registration check the participant register
/// calls: the registration (zero-terminated, punctuation allowed) and then the
/// two-letter state. Answers 0 when the registration is accepted and 1 when it is
/// not; a null argument is refused.
extern "C" int ConsisteInscricaoEstadual(const char *inscricao, const char *uf);
