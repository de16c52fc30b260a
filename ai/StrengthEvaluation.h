// The computer players' measures of military strength that the interior minister needs: whether a
// province lies open to attack, and the province most worth fortifying.
#pragma once

// True for the owner's capital province, a province with a neighbour unowned or held by another great
// power, and a province touching a sea zone where another great power has ships.
bool IsProvinceExposed(int province);

// The province of the computer power most worth a further fortification level (-1 for a country that is
// not a computer-played great power, or with nothing left to fortify).
int ChooseProvinceToFortify(int country);
