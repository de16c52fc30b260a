// The value of every province for the computer players: what its tiles yield at market prices, its
// city, and the capitals, spread a fifth at a time over its neighbours; and the map's average.
#pragma once

class TMapMgr;

// Writes every province's value (ProvinceRec::fEvaluation) and the average over the 384 provinces
// (TMapMgr::fEvaluationTotal).
void ComputeProvinceValues(TMapMgr& map);
