#include "folha/importacaosefip/importacaosefip.h"

#include "common/tabelas/camposfolha.h"
#include "common/tabelas/nomearquivo.h"
#include "platform/db/dataset.h"
#include "platform/errors/logfailure.h"

#include <algorithm>

namespace folha::importacaosefip {

namespace cf = folha::campos;
using platform::Result;
using platform::Status;

namespace {

QString quatro(int n) { return QString::number(n).rightJustified(4, QLatin1Char('0')); }

void trocarEmpresa(ValoresCampos &v, const QString &codigo)
{
    for (auto &[campo, valor] : v)
        if (campo == cf::Codigo_da_empresa.texto())
            valor = codigo;
}

void trocarEmpresa(EmpresaPreparada &e, const QString &codigo)
{
    e.codigo = codigo;
    for (auto *lista : {&e.lida.empregados, &e.lida.socios, &e.lida.autonomos})
        for (TrabalhadorLido &t : *lista)
            trocarEmpresa(t.valores, codigo);
}

QString valorDe(const ValoresCampos &v, const QString &campo)
{
    for (const auto &[c, valor] : v)
        if (c == campo)
            return valor.toString();
    return {};
}

// Acrescenta a linha ao cadastro com os valores dos campos que ele tem.
Status acrescentar(platform::db::Dataset &d, const ValoresCampos &valores)
{
    if (Status s = d.append(); !s)
        return s;
    Status s;
    for (const auto &[campo, valor] : valores) {
        platform::db::Field *f = d.findField(campo);
        if (f && !f->setValue(valor)) {
            s = platform::makeError(QStringLiteral("Valor recusado no campo ") + campo);
            break;
        }
    }
    if (s)
        s = d.post();
    if (!s && d.isEditing())
        platform::logFailure(d.cancel(), u"Importação Sefip: cancelar a linha");
    return s;
}

} // namespace

Result<PreparacaoSefip> PreparacaoSefip::Preparar(ArquivoSefipLido arquivo, const QStringList &codigosCadastro)
{
    int maior = 0;
    for (const QString &c : codigosCadastro) {
        bool ok = false;
        const int n = c.trimmed().toInt(&ok);
        if (!ok)
            maior = std::max(maior, 1000);
        else
            maior = std::max(maior, n);
    }
    if (maior > 9000)
        return platform::makeError(
            QStringLiteral("Primeiramente, exclua as empresas de teste\rdo sistema com código superior a 9000."));

    PreparacaoSefip p;
    for (EmpresaLida &lida : arquivo.empresas) {
        EmpresaPreparada e;
        e.codigo = quatro(++maior);
        e.razaoSocial = valorDe(lida.valores, cf::Razao_Social);
        lida.valores.insert(lida.valores.begin(), {cf::Codigo, e.codigo});
        int funcionario = 0;
        for (TrabalhadorLido &t : lida.empregados) {
            t.valores.insert(t.valores.begin(),
                             {{cf::Codigo_da_empresa, e.codigo},
                              {cf::Razao_Social, e.razaoSocial.left(35)},
                              {cf::Codigo_do_funcionario, quatro(++funcionario)}});
            const ValoresCampos fixos = {
                {cf::Situacao, QStringLiteral("01")},      {cf::Sexo_Masculino, true},
                {cf::Sexo_Feminino, false},                {cf::Desconta_INSS, true},
                {cf::Contrato_de_Experiencia, false},      {cf::Cota_Salario_Familia, 0},
                {cf::Numero_de_dependentes, 0},            {cf::Optante_pelo_FGTS, true},
                {cf::Vinculo, QStringLiteral("10")},       {cf::Tipo_Pagamento, QStringLiteral("1")},
                {cf::Tipo_Salario, QStringLiteral("1")},   {cf::Horas_diarias, QStringLiteral("8")},
                {cf::Horas_semanais, QStringLiteral("44")}, {cf::Horas_mensais, QStringLiteral("220")},
                {cf::Nacionalidade_RAIS, QStringLiteral("10")}, {cf::Dia_de_repouso, QStringLiteral("Domingo")},
                {cf::IndicativoRecFgts, false}};
            t.valores.insert(t.valores.end(), fixos.begin(), fixos.end());
        }
        for (auto *lista : {&lida.socios, &lida.autonomos})
            for (TrabalhadorLido &t : *lista)
                t.valores.insert(t.valores.begin(), {cf::Codigo_da_empresa, e.codigo});
        e.lida = std::move(lida);
        p.m_empresas.push_back(std::move(e));
    }
    arquivo.empresas.clear();
    p.m_resumo = std::move(arquivo);
    return p;
}

Status PreparacaoSefip::AlterarCodigo(std::size_t indice, const QString &novo, const QStringList &codigosCadastro)
{
    if (indice >= m_empresas.size())
        return {};
    EmpresaPreparada &e = m_empresas[indice];
    if (novo == e.codigo)
        return {};
    if (!common::tabelas::CodigoEmpresaValido(novo))
        return platform::makeError(QStringLiteral("O código da empresa tem quatro letras ou algarismos."));
    if (codigosCadastro.contains(novo))
        return platform::makeError(QStringLiteral("Este código está sendo usado por outra empresa."));
    for (const EmpresaPreparada &outra : m_empresas)
        if (outra.codigo.compare(novo, Qt::CaseInsensitive) == 0)
            return platform::makeError(QStringLiteral("Este código está sendo usado por outra empresa."));
    trocarEmpresa(e, novo);
    for (auto &[campo, valor] : e.lida.valores)
        if (campo == cf::Codigo.texto())
            valor = novo;
    return {};
}

void PreparacaoSefip::ApagarEmpresa(std::size_t indice)
{
    if (indice < m_empresas.size())
        m_empresas.erase(m_empresas.begin() + static_cast<std::ptrdiff_t>(indice));
}

void PreparacaoSefip::ApagarTrabalhador(std::size_t indice, int tipo, std::size_t trabalhador)
{
    if (indice >= m_empresas.size() || tipo < 0 || tipo > 2)
        return;
    EmpresaLida &e = m_empresas[indice].lida;
    auto &lista = tipo == 0 ? e.empregados : tipo == 1 ? e.socios : e.autonomos;
    if (trabalhador < lista.size())
        lista.erase(lista.begin() + static_cast<std::ptrdiff_t>(trabalhador));
}

Result<QStringList> ConcluirImportacao(CadastrosFolha &c, const PreparacaoSefip &preparacao)
{
    if (preparacao.empresas().empty())
        return platform::makeError(QStringLiteral("Não existe registro de empresa para importar."));
    for (platform::db::Dataset *d : {&c.empresas, &c.funcionarios, &c.socios, &c.autonomos})
        if (d->isEditing())
            return platform::makeError(
                QStringLiteral("Há uma alteração por gravar nos cadastros. Grave-a ou cancele-a antes de concluir a importação."));
    const auto andamento = [&c](const QString &processo) {
        if (c.andamento)
            c.andamento(QStringLiteral("Processo atual: ") + processo);
    };
    std::vector<const EmpresaPreparada *> ordem;
    for (const EmpresaPreparada &e : preparacao.empresas())
        ordem.push_back(&e);
    std::sort(ordem.begin(), ordem.end(), [](auto *a, auto *b) { return a->codigo < b->codigo; });

    const auto progresso = [&c](std::size_t feitos, std::size_t total) {
        if (c.progresso)
            c.progresso(static_cast<int>(feitos), static_cast<int>(total));
    };
    QStringList puladas;
    std::size_t empresasFeitas = 0;
    for (const EmpresaPreparada *e : ordem) {
        andamento(QStringLiteral("cadastro de empresas"));
        if (c.empresaAtual)
            c.empresaAtual(e->razaoSocial);
        progresso(empresasFeitas++, ordem.size());
        const auto existe = c.empresas.locate(cf::Codigo, {e->codigo});
        if (!existe)
            return existe.error();
        if (*existe) {
            puladas << QStringLiteral("Empresa %1 - %2: o código já existe no cadastro; a empresa e os seus %3 "
                                      "trabalhadores não foram importados.")
                           .arg(e->codigo, e->razaoSocial)
                           .arg(e->trabalhadores());
            continue;
        }
        if (Status s = acrescentar(c.empresas, e->lida.valores); !s)
            return s.error();
        if (c.criarTabelasEmpresa)
            if (Status s = c.criarTabelasEmpresa(e->codigo); !s)
                return s.error();
        const std::pair<platform::db::Dataset *, const std::vector<TrabalhadorLido> *> passos[] = {
            {&c.funcionarios, &e->lida.empregados}, {&c.socios, &e->lida.socios}, {&c.autonomos, &e->lida.autonomos}};
        const QString processos[] = {QStringLiteral("cadastro de funcionários"), QStringLiteral("cadastro de sócios"),
                                     QStringLiteral("cadastro de autonômos")};
        for (int i = 0; i < 3; ++i) {
            andamento(processos[i]);
            const std::size_t total = passos[i].second->size();
            std::size_t feitos = 0;
            progresso(feitos, total);
            for (const TrabalhadorLido &t : *passos[i].second) {
                if (Status s = acrescentar(*passos[i].first, t.valores); !s)
                    return platform::makeError(s.error().text(), QStringLiteral("Linha %1 do arquivo").arg(t.linha));
                progresso(++feitos, total);
            }
        }
    }
    return puladas;
}

} // namespace folha::importacaosefip
