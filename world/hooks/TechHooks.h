// What the technology manager asks of the navy and the map views when a technology changes what a power
// may build: the ships' rating norms, the scrapping of ships of classes no longer available, and the
// pictures that depend on a power's technology. The navy and the map views install these; without them
// there are no ships to rate or scrap and no pictures to reload.
#pragma once

// What scrapping a power's obsolete ships came to.
struct ShipScrapRec {
    int fScrapped = 0;           // ships scrapped
    int fExperienceHundreds = 0; // the sum of their experience / 100
    int fRemaining = 0;          // the power's ships left
};

struct TechnologyHooks {
    // The navy's rating norms over the warship classes existing in the world.
    void (*fComputeShipRatingNorms)() = nullptr;
    // Scraps every ship of the power whose class the power may no longer build (admirals move to
    // another flagship) and counts what went and what is left.
    void (*fScrapUnavailableShips)(int power, ShipScrapRec& out) = nullptr;
    // Every ship of the power gains the experience points.
    void (*fAddShipExperience)(int power, int points) = nullptr;
    // The local power's pictures that depend on its flag and technology are loaded again.
    void (*fLoadCountryPictures)() = nullptr;
};
extern TechnologyHooks gTechnologyHooks;
