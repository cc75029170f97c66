// The texts the document-changing print services show (final numbers, drafts, deletion,
// buffer re-booking, delegates).
#pragma once

#include <string_view>

namespace printing {

inline constexpr std::string_view kPreaMultePozitii = "Prea multe pozitii. Nu se poate lista. ";
inline constexpr std::string_view kDocumentulDejaExista = "Documentul deja exista..";
// A final number outside every range: the range text, then this question.
inline constexpr std::string_view kContinuatiCuNumarul = "Doriti sa continuati cu acest numar?";
inline constexpr std::string_view kNrMaximNecitit = "Nu s-a putut citi corect nr.doc maxim!";
inline constexpr std::string_view kOperatieInterzisa = "Operatie interzisa pt acest utilizator.";
inline constexpr std::string_view kDocumentValidat = "Documentul este validat, nu se opereaza";
// SCH_DOC on a final form: this text followed by the option's caption in double quotes.
inline constexpr std::string_view kNumaiLaPregatire = "Numai la (fa)/(av) in varianta ";
inline constexpr std::string_view kListeDePreg = "[x] liste de preg.";
inline constexpr std::string_view kDoritiSaStergeti = "Doriti sa stergeti documentul?";
inline constexpr std::string_view kDoritiSaAnulati = "Doriti sa anulati documentul?";
inline constexpr std::string_view kNuSeStergeValidat = "Nu se sterge un document validat";
// The operation whose password a validated document's deletion asks, and its caption.
inline constexpr std::string_view kStergeOperation = "STERGE";
inline constexpr std::string_view kStergeCaption = "Stergere document validat";
inline constexpr std::string_view kOk = "OK";
inline constexpr std::string_view kFddfNeinitializat =
    "Nu se poate initializa tabela FDDF pe server!";
// The mark a buffer re-booking holds on the data folder.
inline constexpr std::string_view kSchDocTampon = "SCH.DOC.TAMPON";
// A sale whose range type names no buffer place: this text and the range type.
inline constexpr std::string_view kFaraLocTampon = "Nu exista loc de pastrare tampon pentru plaja ";

}  // namespace printing
