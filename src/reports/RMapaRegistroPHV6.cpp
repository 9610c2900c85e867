#include "RMapaRegistroPHV6.h"

namespace r10::reports {

TF_RMapaRegistroPHV6 *F_RMapaRegistroPHV6 = nullptr;

TF_RMapaRegistroPHV6::TF_RMapaRegistroPHV6(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("F_RMapaRegistroPHV6"));
    setWindowTitle(QStringLiteral("R10 - Registro de pH em Meias Carcaças"));
}

TF_RMapaRegistroPHV6::~TF_RMapaRegistroPHV6()
{
    // A modal window is freed by its call; the variable must not outlive it.
    if (F_RMapaRegistroPHV6 == this)
        F_RMapaRegistroPHV6 = nullptr;
}

} // namespace r10::reports
