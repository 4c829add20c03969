// Recibos de honorários.
#include "fiscal/contabil/honorarios.h"

#include "common/regras/textos.h"
#include "fiscal/regras/camposregras.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/transaction.h"
#include "platform/errors/logfailure.h"

namespace fiscal::contabil {

namespace cp = fiscal::campos;
using platform::Status;
using regras::Gravar;
using regras::Texto;

namespace {

// O endereço gravado no recibo: "Endereço, Número - Complemento Bairro - Município/UF",
// sempre com todos os separadores, preenchidas as partes ou não (a barra fica mesmo
// sem o município), como os recibos já gravados o têm.
QString EnderecoDaEmpresa(platform::db::Dataset &e)
{
    return Texto(e, cp::Endereco) + QStringLiteral(", ") + Texto(e, cp::Numero) + QStringLiteral(" - ")
           + Texto(e, cp::Complemento) + QStringLiteral(" ") + Texto(e, cp::Bairro) + QStringLiteral(" - ")
           + Texto(e, cp::Municipio) + QStringLiteral("/") + Texto(e, cp::UF);
}


} // namespace

QString LinhaEnderecoHonorarios(const QString &endereco, const QString &numero, const QString &complemento,
                                const QString &bairro, const QString &cidade, const QString &uf, const QString &cep)
{
    using comum::JuntarPreenchidos;
    return JuntarPreenchidos({JuntarPreenchidos({endereco, numero}, QStringLiteral(", ")),
                              JuntarPreenchidos({complemento, bairro}, QStringLiteral(" ")),
                              JuntarPreenchidos({cidade, uf}, QStringLiteral("/")), cep},
                             QStringLiteral(" - "));
}

const std::array<QString, 10> &CamposReferencia()
{
    static const std::array<QString, 10> campos = {cp::Descricao1, cp::Descricao2, cp::Descricao3, cp::Descricao4,
                                                   cp::Descricao5, cp::Descricao6, cp::Descricao7, cp::Descricao8,
                                                   cp::Descricao9, cp::Descricao10};
    return campos;
}

const std::array<QString, 10> &CamposValor()
{
    static const std::array<QString, 10> campos = {cp::Valor1, cp::Valor2, cp::Valor3, cp::Valor4, cp::Valor5,
                                                   cp::Valor6, cp::Valor7, cp::Valor8, cp::Valor9, cp::Valor10};
    return campos;
}

platform::Result<int> GerarRecibos(platform::db::Dataset &honorarios, platform::db::Dataset &empresas, const QDate &data,
                                   const QStringList &referencias, const QStringList &codigos)
{
    auto transacao = regras::TransacaoNoArquivo(honorarios);
    if (!transacao)
        return transacao.error();
    int gerados = 0;
    for (const QString &codigo : codigos) {
        auto achou = empresas.locate(cp::Codigo, {codigo.trimmed()});
        if (!achou)
            return achou.error();
        if (!*achou)
            continue;
        if (Status s = honorarios.append(); !s)
            return s.error();
        honorarios.field(cp::Data).setAsDate(data);
        Gravar(honorarios, cp::CodigoEmpresa, codigo.trimmed());
        Gravar(honorarios, cp::RazaoSocial, Texto(empresas, cp::Razao_Social));
        Gravar(honorarios, cp::Endereco_SemAcento, EnderecoDaEmpresa(empresas));
        const QString cei = Texto(empresas, cp::CEI_INSS);
        Gravar(honorarios, cp::Documento,
               cei.isEmpty() ? QStringLiteral("CNPJ nº:  ") + Texto(empresas, cp::CGC_MF) : QStringLiteral("CEI nº:  ") + cei);
        for (int i = 0; i < 10; ++i) {
            QString linha = referencias.value(i);
            if (i == 1 && linha.isEmpty())
                linha = QStringLiteral("..........");
            Gravar(honorarios, CamposReferencia()[static_cast<size_t>(i)], linha);
        }
        honorarios.field(cp::Valor1).setAsCurrency(empresas.field(cp::Vlr_Honorario_Contador).asCurrency());
        if (Status s = honorarios.post(); !s) {
            if (honorarios.isEditing())
                platform::logFailure(honorarios.cancel(), u"Honorários: cancela o recibo");
            return s.error();
        }
        ++gerados;
    }
    if (Status s = (*transacao)->commit(); !s)
        return s.error();
    return gerados;
}

platform::Result<int> ExcluirRecibosDaData(platform::db::Dataset &honorarios, const QDate &data)
{
    auto transacao = regras::TransacaoNoArquivo(honorarios);
    if (!transacao)
        return transacao.error();
    int apagados = 0;
    Status s = honorarios.first();
    while (s && !honorarios.eof()) {
        if (honorarios.field(cp::Data).asDate() == data) {
            s = honorarios.deleteRecord();
            ++apagados;
        } else {
            s = honorarios.next();
        }
    }
    if (!s)
        return s.error();
    if (Status c = (*transacao)->commit(); !c)
        return c.error();
    return apagados;
}

} // namespace fiscal::contabil
