#include "savegame/data_stream.h"

#include "platform/error.h"

namespace kistwart {
namespace {

// Item entries in CP437 (0x84 ä, 0x94 ö, 0x81 ü, 0x8E Ä), so that a length counts characters.
constexpr std::string_view kItemEntries[] = {
    "0  Stingray Raketenwerfer",
    "1  Avalanche Raketenwerfer",
    "2  Geschuetz",
    "3  Fusionskugelwerfer",
    "4  Laser Geschuetz",
    "5  Plasmastrahl",
    "6  Stingray -Raketen",
    "7  Avalanche -Raketen",
    "8  Schuss fuer Geschuetz",
    "9  Fusionskugeln",
    "10 Panzer Gesch\x81tz",  // 10 Panzer Geschütz
    "11 Panzer Raketen Werfer",
    "12 Panzer Laser Gesch\x81tz",  // 12 Panzer Laser Geschütz
    "13 Luftkissenpanzer/Plasma",
    "14 Luftkissenpanzer/Werfer",
    "15 Pistole",
    "16 Pistole Ladestreifen",
    "17 Gewehr",
    "18 Gewehr Ladestreifen",
    "19 Schweres Geschuetz",
    "20 SG -PB - Munition",
    "21 SG -HE - Munition",
    "22 SG -B - Munition",
    "23 Autom. Gesch\x81tz",  // 23 Autom. Geschütz
    "24 AG -PB - Munition",
    "25 AG -HE - Munition",
    "26 AG -B - Munition",
    "27 Raketenwerfer",
    "28 Kleine Rakete",
    "29 Grosse Rakete",
    "30 Brandrakete",
    "31 Laserpistole",
    "32 Lasergewehr",
    "33 Schwerer Laser",
    "34 Granate",
    "35 Rauchgranate",
    "36 Granate mit N\x84herungsz\x81nder",  // 36 Granate mit Näherungszünder
    "37 Brisanz -Sprengstoff",
    "38 Bewegungsscanner",
    "39 Sani -Tasche",
    "40 Psi-Verst\x84rker",  // 40 Psi-Verstärker
    "41 Bet\x84ubungsstab",  // 41 Betäubungsstab
    "42 E-Leuchtk\x94rper",  // 42 E-Leuchtkörper
    "43 UNKNOWN.",
    "44 UNKNOWN.",
    "45 UNKNOWN",
    "46 UNKNOWN",
    "47 UNKNOWN",
    "48 UNKNOWN",
    "49 Schweres Plasma(Waffe)",
    "50 Ladestreifen mit schwerem Plasma",
    "51 Plasmagewehr",
    "52 Plasmagewehr -Ladestreifen",
    "53 Plasmapistole",
    "54 Plasmapistole -Ladestreifen",
    "55 Blaster -Abschussrampe",
    "56 Blaster -Bombe",
    "57 Kleine Abschussrampe",
    "58 Bet\x84ubungsbombe",  // 58 Betäubungsbombe
    "59 Ausserirdische Granate",
    "60 Elerium -115",
    "61 Gedankensonde",
    "62 UNKNOWN",
    "63 UNKNOWN",
    "64 UNKNOWN",
    "65 Toter Sektoid",
    "66 Toter Schlangenmensch",
    "67 Toter \x8Etherer",  // 67 Toter Ätherer
    "68 Toter Mutone",
    "69 Toter Treiber",
    "70 Toter Celatid",
    "71 Toter Silakoid",
    "72 Toter Chryssalid",
    "73 Toter Schnitter",
    "74 Toter Sektopod",
    "75 Tote Cyberdisc",
    "76 UNKNOWN",
    "77 UNKNOWN",
    "78 UNKNOWN",
    "79 UNKNOWN",
    "80 UFO -Energiequelle",
    "81 UFO -Navigation",
    "82 UFO -Konstruktion",
    "83 Ausserirdische Nahrung",
    "84 Ausserirdische Fortpflanzung",
    "85 Ausserirdische Unterhaltung",
    "86 Ausserirdische Churugie",
    "87 Untersuchungsraum",
    "88 Ausserirdische Legierung",
    "89 Ausserirdisches Habitat",
    "90 Pers\x94nliche Ausr\x81stung",  // 90 Persönliche Ausrüstung
    "91 Energieanzug",
    "92 Fluganzug",
    "93 SWT-Raketen (Gesch\x81tz)",  // 93 SWT-Raketen (Geschütz)
    "94 SWT -Raketen(Rakete)",
    "95 SWT -Fusionsbombe",
    "XXX",
};
static_assert(std::size(kItemEntries) == kItemEntryCount);

}  // namespace

// A call uses its entry up: a caller that has seen XXX finds the stream already past it. The view
// returned points at the entry's own text.
std::string_view DataStream::read() {
  // The test comes before the position moves, so a spent stream throws again at each further call.
  if (position_ >= entries_.size()) throw RuntimeError(ErrorCode::kOutOfData);
  return entries_[position_++];
}

std::span<const std::string_view> item_entries() { return kItemEntries; }

}  // namespace kistwart
