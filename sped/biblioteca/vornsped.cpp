// Pontos de entrada de servidor COM que a biblioteca exporta por compatibilidade
// com quem a carregava como servidor: não há classes por trás deles.
#include "sped/include/VornSPED.h"

namespace {
constexpr int S_OK_ = 0;
constexpr unsigned int CLASS_E_CLASSNOTAVAILABLE_ = 0x80040111u;
} // namespace

extern "C" {

int DllGetClassObject(const void *, const void *, void **objeto)
{
    if (objeto)
        *objeto = nullptr;
    return static_cast<int>(CLASS_E_CLASSNOTAVAILABLE_);
}

int DllCanUnloadNow(void)
{
    return S_OK_;
}

int DllRegisterServer(void)
{
    return S_OK_;
}

int DllUnregisterServer(void)
{
    return S_OK_;
}

} // extern "C"
