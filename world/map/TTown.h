// A town on the map as the great powers keep it: name, tile, owner and its port or depot role.
// The towns' map work (connections, ports, depots) is added with the territory and transport work.
#pragma once

#include <cstdint>
#include <string>

#include "platform/TObject.h"

class TStream;

class TTown : public TObject {
public:
    static const os::RuntimeClass kRuntimeClass;
    const os::RuntimeClass* GetRuntimeClass() const override { return &kRuntimeClass; }

    std::string fName;
    int16_t fTile = -1;         // -1 off the map
    uint8_t fCoastal = 0;
    uint8_t fDepot = 0;         // the inverse of coastal at Init
    int16_t fOwner = -1;
    uint8_t fConnected = 0;     // linked to the capital by rail

    void Init(const std::string& name, int tile, bool coastal, int owner);
    void SetName(const std::string& name) { fName = name; }
    void SetTile(int tile) { fTile = int16_t(tile); }

    void Write(TStream& s) const override;
    void Read(TStream& s) override;
};
