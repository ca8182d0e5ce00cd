// The five application forms as constant data: backdrop, fields (place, mask, help text), and
// how the application file is named (handle characters used and suffix).
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "forms/application_kind.h"
#include "forms/field_places.h"
#include "images/screen_images.h"
#include "screen/text_screen.h"
#include "text/cp437.h"

namespace forms {

// One question of a form. The views own no characters, so mask and help must refer to storage that
// outlives the field, as the literals below do.
struct FormField {
  // Ids start at 1 and answers at index 0, so field 1 is answers[0]. That answer names the file,
  // which is why the first field has to ask for the handle.
  int id;  // also the navigation order and the line of the file
  int column;
  int row;
  // With no literals in the mask, every column of the field is an input position.
  std::string_view mask;  // all '*': any character; as wide as the field
  std::string_view help;  // CP437, shown centred on row 24 while the field is current
};

// Ties one kind of application to its screen, its questions and its file name. The backdrop is a
// reference and the fields are a span, so a form copies neither and both must outlive it. The
// reference also means that a form cannot be assigned to after it is built.
struct ApplicationForm {
  ApplicationKind kind;
  const screen::ScreenImage& backdrop;
  std::span<const FormField> fields;
  // Blanks are skipped before counting: with 4, "Zip Zap" gives "ZipZ".
  std::size_t prefix_length;  // handle characters in the file name
  // Saving cuts this length off the end of the name to find the handle's part, so the name has to
  // end in exactly this text. Suffixes must differ between forms, or two applications under one
  // handle would claim the same file.
  std::string_view suffix;
};

namespace detail {

// Shared storage for all the masks: a field's mask is a view of the first characters of this run,
// so no mask needs a string of its own. The adjacent literals join into one.
inline constexpr std::string_view Stars =
    "****************************************"
    "****************************************";

// Joins places and help texts by index at compile time. Both arrays must have the same N, so a
// form with a place too many or a text too few in its declared size does not compile.
template <std::size_t N>
constexpr std::array<FormField, N> Make_Fields(const std::array<FieldPlace, N>& places,
                                               const std::array<std::string_view, N>& helps) {
  std::array<FormField, N> fields{};
  // Entry 0 becomes id 1, so reordering the places renumbers the fields and moves their lines in
  // the saved file. A width of 25 takes 25 stars; a width beyond the run's length is cut to it
  // without an error.
  for (std::size_t i = 0; i < N; ++i)
    fields[i] = {static_cast<int>(i + 1), places[i].column, places[i].row,
                 Stars.substr(0, static_cast<std::size_t>(places[i].width)), helps[i]};
  return fields;
}

// Matched to CoderPlaces by position alone. Leaving a text out while the size stays 13 still
// compiles: the later texts move up one field and the last field gets an empty help text. A
// fourteenth text is rejected.
inline constexpr std::array<std::string_view, 13> CoderHelp = {
    "Enter your handle right there pawd-na..."_cp437v,
    "Enter your current affiliations only!"_cp437v,
    "Dis be da citee ond state you hail from mon..."_cp437v,
    "We need your *REAL* name only for the purpose of contacting you voice."_cp437v,
    "Put you *REAL VOICE* number so we can contact you if you are accepted."_cp437v,
    "The number of years you have been coding... PPEs Included"_cp437v,
    "Type of experience coding... IE, highschool, college, job..."_cp437v,
    "The amount years you have been playing with the PPL Language."_cp437v,
    "How much time per day do you spend coding away ?!?!"_cp437v,
    "Type of projects you usually code. Offline, or whatever."_cp437v,
    "What 3 languages are you best programming languages"_cp437v,
    "When is the last time you coded, hacked, re-coded a PPE?"_cp437v,
    "Have you ever released publicly a PPE ?"_cp437v,
};

// A new question needs an entry here and in CourierPlaces at the same index, with both array sizes
// raised together.
inline constexpr std::array<std::string_view, 19> CourierHelp = {
    "Enter your BBS-style handle here..."_cp437v,
    "Place all those │<-R/┼|> afffiliations here... current only!"_cp437v,
    "Where ya callin from homeboy... city and state, no lies!!"_cp437v,
    "Real name needed when we contact you... Better not be Wilbur or Herbert!"_cp437v,
    "Gimme da digits boy... So we can contact you."_cp437v,
    "Number of modems ya gots, & fastest speed you transfer at..."_cp437v,
    "How many years under your belt modeming..."_cp437v,
    "About how much time do you spend staring at GSZ Zmodem per day ?!"_cp437v,
    "Do you call out every day, or how often..."_cp437v,
    "Megs you move total per week [estimate]..."_cp437v,
    "Duh...."_cp437v,
    "Golly Gee Wiz George, what do I put here ?!"_cp437v,
    "Whats my mutha fuckin name..."_cp437v,
    "Well known, big, best boards you are on go here."_cp437v,
    "Another big board you call... no lame 1-node shacks!"_cp437v,
    "One more elite board, then you are done..."_cp437v,
    "Your newest downloads... For reference only, this dont count."_cp437v,
    "Having trouble getting bitches ? Call 1-800-GET-GIRL"_cp437v,
    "Well, looks like its about time to press F10 eh ?!"_cp437v,
};

// In the third text, \? is a plain question mark; the backslash breaks up a sequence that
// compilers with trigraphs enabled would turn into a vertical bar.
inline constexpr std::array<std::string_view, 18> MemberHelp = {
    "Enter thy handle here m`lord..."_cp437v,
    "Enter all your current affiliations..."_cp437v,
    "What land do you come from fair traveler ?\?!"_cp437v,
    "Name that we should contact you at your home number with."_cp437v,
    "Home number to contact you at..."_cp437v,
    "Number of modems ya gots, & fastest speed you transfer at..."_cp437v,
    "How long have you been modeming vato... You think Im playin esè ?!"_cp437v,
    "About how much time do you spend staring at GSZ Zmodem per day ?!"_cp437v,
    "Do you call out every day, or how often..."_cp437v,
    "Megs you move total per week [estimate]..."_cp437v,
    "Howz about them user refs buddy... lemme have em..."_cp437v,
    "Now another ref, someone who knows ya.. "_cp437v,
    "And one more ref, make it good!"_cp437v,
    "Ok now for the Major Elite 40+ node boards you are on."_cp437v,
    "Lets go, we dont got all day guy..."_cp437v,
    "What the fuck are you looking at me for, enter the last BBS!"_cp437v,
    "Enter whatever else you wanna say here... whatever you think will get you in."_cp437v,
    "Continued from above... Finish this then hit F10."_cp437v,
};

// The distro and HQ board forms ask the same questions.
inline constexpr std::array<std::string_view, 15> BoardHelp = {
    "Enter you handle here..."_cp437v,
    "Enter YOUR current affiliations..."_cp437v,
    "What city, state do you live in... Province, Country, whatever."_cp437v,
    "Name which we contact you with at your home number?!"_cp437v,
    "Home number for us to get a hold of your ass..."_cp437v,
    "Enter the Name / # of Nodes / Nup of your board..."_cp437v,
    "Enter your boards affiliations..."_cp437v,
    "Enter every nodes number here..."_cp437v,
    "Your BBSs software and number of years its been up..."_cp437v,
    "Enter your boards total Hard drive space..."_cp437v,
    "Enter the total number of users on your board"_cp437v,
    "Enter your boards average calls per day [all nodes]..."_cp437v,
    "Enter the amount of tape backup you have, if any..."_cp437v,
    "Enter the amount of Local / LD users you have..."_cp437v,
    "Enter the amount of uploads per day [average] your board gets..."_cp437v,
};

// These arrays are named objects because the forms below keep only spans of them; a span of a
// temporary would dangle.
inline constexpr auto CoderFields = Make_Fields(CoderPlaces, CoderHelp);
inline constexpr auto CourierFields = Make_Fields(CourierPlaces, CourierHelp);
inline constexpr auto MemberFields = Make_Fields(MemberPlaces, MemberHelp);
// Sharing BoardHelp ties the two board forms together: DistroPlaces and HqBoardPlaces both need 15
// entries in the same question order, though their positions and widths may differ.
inline constexpr auto DistroFields = Make_Fields(DistroPlaces, BoardHelp);
inline constexpr auto HqBoardFields = Make_Fields(HqBoardPlaces, BoardHelp);

}  // namespace detail

// Being inline, each form is one object across the whole program, so its address is the same
// wherever it is taken. Four handle characters and "-cod" make eight before the dot, which fits a
// DOS name: "Zip Zap" is saved as "ZipZ-cod.vkc".
inline constexpr ApplicationForm CoderForm{ApplicationKind::Coder, images::CoderBackdrop,
                                           detail::CoderFields, 4, "-cod.vkc"};
inline constexpr ApplicationForm CourierForm{ApplicationKind::Courier, images::CourierBackdrop,
                                             detail::CourierFields, 4, "-cou.vkc"};
inline constexpr ApplicationForm MemberForm{ApplicationKind::Member, images::MemberBackdrop,
                                            detail::MemberFields, 4, "-mem.vkc"};
inline constexpr ApplicationForm DistroForm{ApplicationKind::Distro, images::DistroBackdrop,
                                            detail::DistroFields, 4, "-dis.vkc"};
// The suffix is one character shorter here, so the handle may give five and the name still has
// eight before the dot: "ZipZa-hq.vkc".
inline constexpr ApplicationForm HqBoardForm{ApplicationKind::HqBoard, images::HqBoardBackdrop,
                                             detail::HqBoardFields, 5, "-hq.vkc"};

// The form a menu pick opens; none for the pay site, which has no form.
const ApplicationForm* Form_For(ApplicationKind kind);

}  // namespace forms
