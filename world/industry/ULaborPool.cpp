// A workforce counted by skill.
#include "world/industry/ULaborPool.h"

#include <algorithm>

#include "platform/McAppStream.h"

// Keeps worker counts by skill and moves workers between two pools. Both public moves run through
// one helper and differ in the order of the levels they hand it; LevelCount turns a labour value
// into the count to change. Moving workers changes their pool but not their skill.
const os::RuntimeClass TLaborPool::kRuntimeClass = os::DeclareClass<TLaborPool, TObject>("TLaborPool");
static const os::ClassRegistrar sRegisterTLaborPool(TLaborPool::kRuntimeClass);

int16_t* TLaborPool::LevelCount(int32_t level)
{
    switch (level) {
    case 1: return &fUntrained;
    case 2: return &fTrained;
    case 4: return &fExpert;
    // 3 is no level, so a caller with an unchecked value must test for null.
    default: return nullptr;
    }
}

namespace {

// Moves up to n workers level by level in the given order; returns how many were still wanted.
int32_t MoveInOrder(TLaborPool& from, TLaborPool& to, int32_t n, const int (&levels)[3])
{
    for (int level : levels) {
        if (n <= 0) break;
        int16_t* have = from.LevelCount(level);
        int16_t* get = to.LevelCount(level);
        // A negative count is taken as zero. Wanting 5 cheapest first from 3 untrained and 4
        // trained takes 3, then 2.
        int32_t take = std::min<int32_t>(std::max<int16_t>(*have, 0), n);
        *have = static_cast<int16_t>(*have - take);
        *get = static_cast<int16_t>(*get + take);
        n -= take;
    }
    return n;
}

} // namespace

bool TLaborPool::TakeCheapestFirst(TLaborPool& destination, int32_t n)
{
    static constexpr int kOrder[3] = {1, 2, 4};
    return MoveInOrder(*this, destination, n, kOrder) <= 0;
}

bool TLaborPool::TakeSkilledFirst(TLaborPool& destination, int32_t n)
{
    static constexpr int kOrder[3] = {4, 2, 1};
    return MoveInOrder(*this, destination, n, kOrder) <= 0;
}

void TLaborPool::Write(TStream& s) const
{
    TObject::Write(s);
    s.WriteShort(fUntrained);
    s.WriteShort(fTrained);
    s.WriteShort(fExpert);
}

void TLaborPool::Read(TStream& s)
{
    TObject::Read(s);
    // Same order as Write; the record carries no field names.
    fUntrained = s.ReadShort();
    fTrained = s.ReadShort();
    fExpert = s.ReadShort();
}
