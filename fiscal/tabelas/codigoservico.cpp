// Código de serviço do dia do programa fiscal: a regra e o registro comuns, com a
// seção de suporte do programa fiscal.
#include "fiscal/tabelas/codigoservico.h"

#include "common/tabelas/codigoservico.h"

namespace fiscal::tabelas {

namespace {
constexpr QStringView kSecaoSuporte = u"Software\\Vorn\\VornEscrita\\Suporte";
}

QString CodigoServicoRegraFixa(const QDate &dia)
{
    return common::tabelas::CodigoServicoRegraFixa(dia);
}

QString CodigoServicoComChave(const QDate &dia, const QByteArray &chave)
{
    return common::tabelas::CodigoServicoComChave(dia, chave);
}

QString CodigoServicoDoDia(const QDate &dia)
{
    return common::tabelas::CodigoServicoDoDia(kSecaoSuporte, dia);
}

QString ArquivoRegistroSuporte()
{
    return common::tabelas::ArquivoRegistroSuporte();
}

bool ConferirCodigoServico(const QString &digitado, const QString &operacao, const QDate &dia)
{
    return common::tabelas::ConferirCodigoServico(kSecaoSuporte, digitado, operacao, dia);
}

} // namespace fiscal::tabelas
