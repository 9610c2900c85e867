#pragma once

#include <QString>

namespace r10::reports {

// The product and its version, as the files it writes name the program that made them.
QString ProdutoVersao();

} // namespace r10::reports
