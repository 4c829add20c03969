// As relações de empresas para o controle do processamento.
#include "common/relatorios/relacaocontrole.h"

#include "common/relatorios/paginarelatorio.h"
#include "common/tabelas/camposfolha.h"
#include "platform/report/displayformat.h"

namespace comum {

using platform::report::Align;
using platform::report::Band;
using platform::report::DataSource;
using platform::report::mmRect;
using platform::report::Report;
using platform::report::SystemField;

namespace {

const QString kTituloRelacao = QStringLiteral("Relação de Empresas p/ Controle do Processamento");

QString texto(const DataSource &fonte, const char16_t *campo)
{
    return fonte.value(QString::fromUtf16(campo)).toString();
}

// A largura útil da página, com as margens dos lados de 10 mm.
constexpr double kLarguraRelacao = 190;

std::unique_ptr<Report> novoRelatorio(DataSource &empresas, const QString &escritorio)
{
    auto r = std::make_unique<Report>();
    PaginaRelatorio(*r, kTituloRelacao, escritorio, &empresas, platform::report::Paper::Letter);
    r->printIfEmpty = false;
    r->firstPageHeader = true;
    r->lastPageFooter = true;
    return r;
}

// Título, mês e finalidade a preencher à mão, e a data e hora da impressão.
void montarTitulo(Band &titulo, double tamanhoFonte)
{
    titulo.height = platform::report::mm(28);
    auto &cabecalho = titulo.addLabel(mmRect(0, 0, kLarguraRelacao, 9), kTituloRelacao, Align::Center);
    cabecalho.font = platform::report::defaultFont(tamanhoFonte);
    cabecalho.font.setBold(true);
    titulo.addLabel(mmRect(0, 12, 80, 5), QStringLiteral("Mês: _________________"));
    titulo.addSystem(mmRect(kLarguraRelacao - 60, 12, 60, 5), SystemField::DateTime, {}, Align::Right);
    titulo.addLabel(mmRect(0, 19, kLarguraRelacao, 5),
                    QStringLiteral("Finalidade: ____________________________________________________________"));
}

void cabecalhoColuna(Band &banda, double esquerda, double largura, const QString &texto)
{
    auto &rotulo = banda.addLabel(mmRect(esquerda, 1, largura, 5), texto);
    rotulo.font.setBold(true);
}

} // namespace

EnderecoEmpresa EnderecoEmpresa::daLinha(const DataSource &empresas)
{
    EnderecoEmpresa e;
    e.Endereco = texto(empresas, folha::campos::Endereco);
    e.Numero = texto(empresas, folha::campos::Numero);
    e.Complemento = texto(empresas, folha::campos::Complemento);
    e.Bairro = texto(empresas, folha::campos::Bairro);
    e.Municipio = texto(empresas, folha::campos::Municipio);
    e.UF = texto(empresas, folha::campos::UF);
    e.Cep = texto(empresas, folha::campos::Cep);
    return e;
}

QString LinhaEnderecoEmpresa(const EnderecoEmpresa &e)
{
    QString linha = e.Endereco + QStringLiteral(", ") + e.Numero;
    if (!e.Complemento.isEmpty())
        linha += QStringLiteral(" - ") + e.Complemento;
    if (!e.Bairro.isEmpty())
        linha += QStringLiteral(" - ") + e.Bairro;
    // O Cep sai como o cadastro o mostra, com a máscara do campo.
    const QString cep = e.Cep.isEmpty() ? QString() : platform::report::applyEditMask(e.Cep, u"99.999-999;0;_");
    linha += QStringLiteral(" - ") + e.Municipio + u'/' + e.UF + QStringLiteral(" - Cep: ") + cep;
    return linha;
}

std::unique_ptr<Report> RelacaoEmpresasControle(DataSource &empresas, const QString &escritorio)
{
    auto r = novoRelatorio(empresas, escritorio);
    montarTitulo(r->titleBand(), 16);

    Band &colunas = r->columnHeader();
    colunas.height = platform::report::mm(7);
    cabecalhoColuna(colunas, 0, 15, QStringLiteral("Código"));
    cabecalhoColuna(colunas, 17, 90, QStringLiteral("Razão Social"));
    cabecalhoColuna(colunas, 110, 80, QStringLiteral("Atos"));
    colunas.addLine(mmRect(0, 6.5, kLarguraRelacao, 0));

    // Cinco quadros por empresa, um para cada etapa marcada à mão.
    Band &detalhe = r->detail();
    detalhe.height = platform::report::mm(7);
    detalhe.addField(mmRect(0, 1, 15, 5), folha::campos::Codigo);
    detalhe.addField(mmRect(17, 1, 90, 5), folha::campos::Razao_Social);
    constexpr double kLargura = (kLarguraRelacao - 110) / 5;
    for (int i = 0; i < 5; ++i) {
        const double esquerda = 110 + i * kLargura;
        detalhe.addLine(mmRect(esquerda, 0, 0, 7));
        detalhe.addLine(mmRect(esquerda + kLargura, 0, 0, 7));
    }
    detalhe.addLine(mmRect(0, 7, kLarguraRelacao, 0));
    return r;
}

std::unique_ptr<Report> RelacaoEmpresasComCNPJ(DataSource &empresas, const QString &escritorio)
{
    auto r = novoRelatorio(empresas, escritorio);
    montarTitulo(r->titleBand(), 10);

    Band &colunas = r->columnHeader();
    colunas.height = platform::report::mm(7);
    cabecalhoColuna(colunas, 0, 12, QStringLiteral("Cód."));
    cabecalhoColuna(colunas, 13, 107, QStringLiteral("Razão Social/Endereço"));
    cabecalhoColuna(colunas, 122, 40, QStringLiteral("CNPJ/CEI/IE"));
    cabecalhoColuna(colunas, 164, 26, QStringLiteral("Telefone"));
    colunas.addLine(mmRect(0, 6.5, kLarguraRelacao, 0));

    Band &detalhe = r->detail();
    detalhe.height = platform::report::mm(10);
    detalhe.addField(mmRect(0, 0.5, 12, 4.5), folha::campos::Codigo);
    detalhe.addField(mmRect(13, 0.5, 107, 4.5), folha::campos::Razao_Social);
    DataSource *fonte = &empresas;
    detalhe.addExpression(mmRect(13, 5, 107, 4.5),
                          [fonte] { return LinhaEnderecoEmpresa(EnderecoEmpresa::daLinha(*fonte)); });
    // O CNPJ (ou o CPF) e a inscrição estadual com as suas máscaras; a da inscrição é
    // a da UF da empresa.
    detalhe.addExpression(mmRect(122, 0.5, 40, 4.5),
                          [fonte] { return CnpjCpfImpresso(texto(*fonte, folha::campos::CGC_MF)); });
    detalhe.addExpression(mmRect(122, 5, 40, 4.5), [fonte] {
        return InscricaoEstadualImpressa(texto(*fonte, folha::campos::Inscricao_Estadual),
                                         texto(*fonte, folha::campos::UF));
    });
    detalhe.addField(mmRect(164, 0.5, 26, 4.5), folha::campos::Telefone);
    return r;
}

} // namespace comum
