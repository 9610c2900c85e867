#pragma once

#include <QWidget>

namespace r10::reports {

// The pH record report window. Owned by the library's application object; a new one for
// every report request.
class TF_RMapaRegistroPHV6 : public QWidget
{
    Q_OBJECT
public:
    explicit TF_RMapaRegistroPHV6(QWidget *parent = nullptr);
    ~TF_RMapaRegistroPHV6() override;
};

// The window the last report request created; nothing else reads it.
extern TF_RMapaRegistroPHV6 *F_RMapaRegistroPHV6;

} // namespace r10::reports
