// The ministers' class records.
#include "world/Ministers.h"

// The base record that the three concrete ministers name as their parent. It gets no registrar of
// its own below.
const os::RuntimeClass TMinister::kRuntimeClass = os::DeclareClass<TMinister, TObject>("TMinister");
const os::RuntimeClass TForeignMinister::kRuntimeClass =
    os::DeclareClass<TForeignMinister, TMinister>("TForeignMinister");
const os::RuntimeClass TCityInteriorMinister::kRuntimeClass =
    os::DeclareClass<TCityInteriorMinister, TMinister>("TCityInteriorMinister");
const os::RuntimeClass TDefenseMinister::kRuntimeClass =
    os::DeclareClass<TDefenseMinister, TMinister>("TDefenseMinister");
// Objects in one source file are initialised in order of definition, so the registrars must stay
// below the records they take.
static const os::ClassRegistrar sRegisterTForeignMinister(TForeignMinister::kRuntimeClass);
static const os::ClassRegistrar sRegisterTCityInteriorMinister(TCityInteriorMinister::kRuntimeClass);
static const os::ClassRegistrar sRegisterTDefenseMinister(TDefenseMinister::kRuntimeClass);
