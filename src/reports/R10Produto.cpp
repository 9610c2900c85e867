/*
 * Names the program by joining a fixed title to R10_PRODUCT_VERSION.
 */
#include "reports/R10Produto.h"

namespace r10::reports {

QString ProdutoVersao()
{
    return QStringLiteral("R10 - Registro de pH em Meias Carcaças ") + QStringLiteral(R10_PRODUCT_VERSION);
}

} // namespace r10::reports
