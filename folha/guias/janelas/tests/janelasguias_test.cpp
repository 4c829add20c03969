#include "folha/guias/janelas/janelasguias.h"

#include "platform/db/session.h"
#include "platform/db/table.h"
#include "platform/ui/tests/testapplication.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace folha::janelas {
namespace {

// Os rótulos do controle mensal da GPS como o usuário os lê.
TEST(JanelasGuiasTest, RotulosDoControleMensalDaGps)
{
    platform::db::Session sessao;
    platform::db::Table psac(&sessao);
    TGPSAcumEmp janela(psac, QStringLiteral("0001"), QStringLiteral("Padaria"), {});
    QStringList rotulos;
    for (const QLabel *l : janela.findChildren<QLabel *>())
        rotulos << l->text();
    EXPECT_TRUE(rotulos.contains(QStringLiteral("Meses acumulados"))) << rotulos.join(u'|').toStdString();
    for (const QString &r : rotulos)
        EXPECT_FALSE(r.contains(QStringLiteral("Mêses"))) << r.toStdString();
}

} // namespace
} // namespace folha::janelas
