// Wars at once for a computer-only game: the --autoplay run's --wars switch (and the test of a century at
// war) puts the great powers at war with each other at the start, instead of when the powers choose their
// wars; the powers' missions then march on their enemies. The tests of a century at war and of the battle
// report screen also send part of each power's border armies into a neighbouring enemy province.
#pragma once

// Every great power still in play goes to war with every other great power in play (from the current turn)
// and takes each of them as a war target; the minor nations stay at peace.
void DeclareWarsAmongGreatPowers();
// Gives move orders toward enemy provinces: in each province of a great power that borders a province
// of an enemy it has been at war with since before this turn, every unit beyond the first that has no
// move order marches on the first such neighbour. Returns the number of units ordered.
int MarchOnEnemyProvinces();
