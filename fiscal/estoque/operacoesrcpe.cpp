#include "fiscal/estoque/operacoesrcpe.h"
#include "platform/errors/logfailure.h"

#include "common/regras/arredondamento.h"
#include "fiscal/tabelas/campos.h"
#include "platform/plain/currency.h"
#include "platform/text/brformat.h"

#include <QFileInfo>

#include <cmath>
#include <unordered_map>

namespace fiscal::estoque {

namespace cp = fiscal::campos;
using platform::text::BrFormat;
using platform::text::Currency;

namespace {

QString txtRcpe(const Conjunto &d, const QString &campo)
{
    const platform::db::Field *f = d.findField(campo);
    return f ? f->asString() : QString();
}

void gravarTexto(Conjunto &d, const QString &campo, const QString &valor) { d.field(campo).setAsString(valor); }

bool itemPorId(Conjunto &itens, const QVariant &id, Status &falha)
{
    auto achou = itens.locate(cp::ID, {id});
    if (!achou) {
        falha = achou.error();
        return false;
    }
    return *achou;
}

bool ehTransporte(Conjunto &d)
{
    return txtRcpe(d, cp::Especie_SemAcento) == u"T*" && txtRcpe(d, cp::Serie_SemAcento) == u"T*"
        && txtRcpe(d, cp::Nota) == u"000000";
}

// Percorre todas as linhas e apaga as que `apagar` aceita; devolve quantas.
Result<int> apagarLinhas(Conjunto &d, const std::function<bool(Conjunto &)> &apagar)
{
    int n = 0;
    if (auto s = d.first(); !s)
        return s.error();
    while (!d.eof()) {
        if (apagar(d)) {
            if (auto s = d.deleteRecord(); !s)
                return s.error();
            ++n;
        } else if (auto s = d.next(); !s) {
            return s.error();
        }
    }
    return n;
}

// Percorre todas as linhas; `mudar` altera a linha em edição e diz se grava.
Result<int> corrigirLinhas(Conjunto &d, const std::function<bool(Conjunto &)> &mudar)
{
    int n = 0;
    if (auto s = d.first(); !s)
        return s.error();
    while (!d.eof()) {
        if (auto s = d.edit(); !s)
            return s.error();
        if (mudar(d)) {
            if (auto s = d.post(); !s) {
                platform::logFailure(d.cancel(), u"RCPE: desfazer a edição");
                return s.error();
            }
            ++n;
        } else {
            platform::logFailure(d.cancel(), u"RCPE: desfazer a edição");
        }
        if (auto s = d.next(); !s)
            return s.error();
    }
    return n;
}

} // namespace

void RecalcularTotalItem(Conjunto &rcpe)
{
    if (!rcpe.isEditing())
        return;
    platform::db::Field &qtde = rcpe.field(cp::Qtde);
    platform::db::Field &unitario = rcpe.field(cp::VlrUntr);
    if (qtde.isNull() || unitario.isNull())
        return;
    const Currency total = comum::ArredondarCurr(Currency::fromDouble(qtde.asFloat() * unitario.asFloat()));
    rcpe.field(cp::VlrContabil).setAsCurrency(total);
    for (const QString &aliq : {QString(cp::AliqIpi), QString(cp::AliqIcms)})
        if (rcpe.field(aliq).isNull())
            rcpe.field(aliq).setAsFloat(0);
    if (txtRcpe(rcpe, cp::CFOP).startsWith(u'3'))
        return;
    const struct {
        const char16_t *aliq, *base, *valor;
    } impostos[] = {{cp::AliqIcms, cp::BCIcms, cp::VlrIcms}, {cp::AliqIpi, cp::BCIpi, cp::VlrIpi}};
    for (const auto &i : impostos) {
        const double aliquota = rcpe.field(QString::fromUtf16(i.aliq)).asFloat();
        if (aliquota == 0)
            continue;
        rcpe.field(QString::fromUtf16(i.base)).setAsCurrency(total);
        rcpe.field(QString::fromUtf16(i.valor)).setAsCurrency(Currency::fromDouble(total.toDouble() / 100 * aliquota));
    }
}

Recusa ItemEscolhido(Conjunto &rcpe, Conjunto &itens)
{
    if (!rcpe.isEditing())
        return {};
    if (rcpe.field(cp::IDItem).isNull())
        rcpe.field(cp::IDItem).setAsInteger(0);
    Status falha;
    if (!itemPorId(itens, rcpe.field(cp::IDItem).value(), falha))
        return Recusa{falha.ok() ? QStringLiteral("Item não encontrado.  Se for necessário\r  acesse o Menu Arquivo e "
                                                  "cadastre-o.  ")
                                 : falha.error().message};
    gravarTexto(rcpe, cp::CodgItem, txtRcpe(itens, cp::CodgItem));
    gravarTexto(rcpe, cp::CodigoServico, txtRcpe(itens, cp::CodgItem).left(11));
    for (const QString &c : {QString(cp::CodgItemForn), QString(cp::ClsfFscl), QString(cp::TipoItem),
                             QString(cp::DscrItem), QString(cp::CodgBarra), QString(cp::Undd)})
        gravarTexto(rcpe, c, txtRcpe(itens, c));
    const QString tipo = txtRcpe(rcpe, cp::TipoNF);
    const bool entrada = tipo == u"1";
    if (entrada || tipo == u"2" || tipo == u"3") {
        // O preço e as alíquotas da compra (entrada) ou da venda (saída e ECF).
        struct LadoItem {
            const char16_t *preco, *cvfIcms, *aliqIcms, *cvfIpi, *aliqIpi;
        };
        const LadoItem compra{cp::PrcoUntrCmpr, cp::CVFIcmsCmpr, cp::AliqIcmsCmpr, cp::CVFIpiCmpr, cp::AliqIpiCmpr};
        const LadoItem venda{cp::PrcoUntrVnda, cp::CVFIcmsVnda, cp::AliqIcmsVnda, cp::CVFIpiVnda, cp::AliqIpiVnda};
        const LadoItem &l = entrada ? compra : venda;
        rcpe.field(cp::VlrUntr).setAsFloat(itens.field(QString::fromUtf16(l.preco)).asFloat());
        if (txtRcpe(itens, QString::fromUtf16(l.cvfIcms)) == u"1")
            rcpe.field(cp::AliqIcms).setAsFloat(itens.field(QString::fromUtf16(l.aliqIcms)).asFloat());
        if (txtRcpe(itens, QString::fromUtf16(l.cvfIpi)) == u"1")
            rcpe.field(cp::AliqIpi).setAsFloat(itens.field(QString::fromUtf16(l.aliqIpi)).asFloat());
    }
    return {};
}

ConferenciaUnidade ConferirUnidade(Conjunto &rcpe, Conjunto &itens, Conjunto &unidades)
{
    ConferenciaUnidade c;
    if (!rcpe.isEditing())
        return c;
    const QString unidade = txtRcpe(rcpe, cp::Undd);
    auto existe = unidades.locate(cp::UnddMdda, {unidade});
    if (!existe || !*existe) {
        c.recusa = Recusa{QStringLiteral(" Unidade de medida não cadastrada.  \rPressione F2 para listar as unidades\r "
                                         "de medida padronizadas no sistema.")};
        c.foco = FocoUnidade::Unidade;
        return c;
    }
    Status falha;
    if (!itemPorId(itens, rcpe.field(cp::IDItem).value(), falha)) {
        c.recusa = Recusa{QStringLiteral("Item não encontrado. Pressione a tecla\r F2 para listar os itens cadastrados.")};
        c.foco = FocoUnidade::Item;
        return c;
    }
    const QString unidadeItem = txtRcpe(itens, cp::Undd);
    if (unidade == unidadeItem)
        return c;
    auto par = unidades.locate(QString(cp::UnddMdda) + u';' + cp::UnddMddaAltv, {unidade, unidadeItem});
    if (!par || !*par) {
        c.recusa = Recusa{QStringLiteral("Parâmetro de conversão não encontrado.\r Pressione F2 para listar as "
                                         "unidades \r  de medida padronizadas no sistema.  \r    Se for necessário, "
                                         "cadastre-o.    ")};
        c.foco = FocoUnidade::Unidade;
        return c;
    }
    const bool entrada = txtRcpe(rcpe, cp::TipoNF) == u"1";
    const double preco = itens.field(entrada ? cp::PrcoUntrCmpr : cp::PrcoUntrVnda).asFloat();
    rcpe.field(cp::VlrUntr).setAsFloat(preco * unidades.field(cp::FtorCnvs).asFloat());
    RecalcularTotalItem(rcpe);
    return c;
}

QString CompletarNumero(const QString &numero)
{
    return numero.size() >= 6 ? numero : numero.rightJustified(6, u'0');
}

Recusa ConferirEspecie(Conjunto &rcpe, Conjunto &modelos)
{
    if (!rcpe.isEditing())
        return {};
    auto achou = modelos.locate(cp::Especie_SemAcento, {txtRcpe(rcpe, cp::Especie_SemAcento)});
    if (!achou || !*achou)
        return Recusa{QStringLiteral("Espécie de N.F. não cadastrada."), false};
    const QString modelo = txtRcpe(modelos, cp::Modelo);
    gravarTexto(rcpe, cp::Serie_SemAcento, modelo == u"02" ? QStringLiteral("D-1") : modelo);
    return {};
}

Recusa ConferirData(Conjunto &rcpe, const QString &exercicio)
{
    const QDate d = rcpe.field(cp::Data).asDate();
    const int ano = d.isValid() ? d.year() : 1899;
    if (QString::number(ano) == exercicio)
        return {};
    return Recusa{QStringLiteral("O exercício atual é: ") + exercicio
                      + QStringLiteral("\rSe preferir, pode alterar o exercício atual na opção preferências."),
                  false};
}

void QuantidadePeloTotal(Conjunto &rcpe)
{
    if (!rcpe.isEditing())
        return;
    const double total = rcpe.field(cp::VlrContabil).asFloat();
    const double unitario = rcpe.field(cp::VlrUntr).asFloat();
    if (total != 0 && unitario != 0)
        rcpe.field(cp::Qtde).setAsFloat(total / unitario);
}

Result<double> ConverterValorUnitario(const QString &dividendo, const QString &divisor)
{
    const auto a = BrFormat::parseDouble(dividendo.trimmed());
    const auto b = BrFormat::parseDouble(divisor.trimmed());
    if (!a || !b)
        return platform::makeError(QStringLiteral("Valores incorretos."));
    if (*b == 0)
        return platform::makeError(QStringLiteral("O divisor não pode ser zero."));
    return std::round(*a / *b * 10000.0) / 10000.0;
}

Result<bool> ExisteTransporte(Conjunto &rcpe)
{
    if (auto s = rcpe.first(); !s)
        return s.error();
    while (!rcpe.eof()) {
        if (ehTransporte(rcpe))
            return true;
        if (auto s = rcpe.next(); !s)
            return s.error();
    }
    return false;
}

Result<int> TransportarSaldoAnterior(const TransporteSaldo &t)
{
    if (!t.rcpe || !t.itens || !t.unidades)
        return platform::makeError(QStringLiteral("Tabelas do transporte não informadas."));
    Conjunto &itens = *t.itens;
    if (itens.isEmpty())
        return platform::makeError(QStringLiteral("Primeiramente, importe o Cadastro de Itens."));
    if (!QFileInfo(t.arquivoAnterior).isFile())
        return platform::makeError(QStringLiteral("Não foi encontrado o banco de dados desta\r      empresa no "
                                                  "exercício anterior."));
    // O saldo de cada item no ano anterior: entradas menos saídas convertidas.
    std::unordered_map<qint64, double> saldos;
    {
        platform::db::Table anterior(&t.rcpe->session());
        const QFileInfo info(t.arquivoAnterior);
        anterior.setDatabaseName(info.absolutePath());
        anterior.setTableName(info.fileName());
        if (auto s = anterior.open(); !s)
            return s.error();
        for (auto s = anterior.first(); !anterior.eof(); s = anterior.next()) {
            if (!s)
                return s.error();
            saldos[anterior.field(cp::IDItem).asInteger()] +=
                anterior.field(cp::EtrdQtdeConv).asFloat() - anterior.field(cp::SaidQtdeConv).asFloat();
        }
    }
    // Um só transporte por exercício: o anterior sai antes.
    if (auto apagadas = ExcluirTransporte(*t.rcpe); !apagadas)
        return apagadas.error();

    platform::db::Table &rcpe = *t.rcpe;
    int gravadas = 0;
    for (auto s = itens.first(); !itens.eof(); s = itens.next()) {
        if (!s)
            return s.error();
        const qint64 id = itens.field(cp::ID).asInteger();
        const auto saldo = saldos.find(id);
        if (saldo == saldos.end() || saldo->second <= 0)
            continue;
        if (auto a = rcpe.append(); !a)
            return a.error();
        const std::pair<const char16_t *, QString> fixos[] = {
            {cp::TipoNF, QStringLiteral("1")},
            {cp::Especie_SemAcento, QStringLiteral("T*")},
            {cp::Serie_SemAcento, QStringLiteral("T*")},
            {cp::Nota, QStringLiteral("000000")},
            {cp::NotaA, QStringLiteral("000000")},
            {cp::NumrMaqn, QStringLiteral("000")},
            {cp::CFOP, QStringLiteral("0000")},
            {cp::CNPJ, QStringLiteral("00.000.000/0000-00")},
            {cp::RazaoSocial, QStringLiteral("TRANSPORTE DE SALDO ANTERIOR")},
            {cp::InscricaoEstadual, QStringLiteral("ISENTO")},
            {cp::UF, t.ufEmpresa},
            {cp::Obsv, QStringLiteral("saldo ant.")},
        };
        for (const auto &[campo, valor] : fixos)
            gravarTexto(rcpe, QString::fromUtf16(campo), valor);
        rcpe.field(cp::Data).setAsDate(QDate(t.exercicio.toInt(), 1, 1));
        rcpe.field(cp::IDItem).setAsInteger(id);
        if (Recusa r = ItemEscolhido(rcpe, itens); r) {
            platform::logFailure(rcpe.cancel(), u"RCPE: desfazer a edição");
            return platform::makeError(r.mensagem);
        }
        rcpe.field(cp::Qtde).setAsFloat(saldo->second);
        const ConferenciaUnidade u = ConferirUnidade(rcpe, itens, *t.unidades);
        if (u.recusa) {
            platform::logFailure(rcpe.cancel(), u"RCPE: desfazer a edição");
            return platform::makeError(u.recusa.mensagem);
        }
        // A linha leva o seu valor (quantidade × preço de compra), que é o custo da
        // entrada: sem ele o custo médio do ano começaria subavaliado.
        RecalcularTotalItem(rcpe);
        if (auto p = rcpe.post(); !p) {
            platform::logFailure(rcpe.cancel(), u"RCPE: desfazer a edição");
            return p.error();
        }
        ++gravadas;
        // O depois de gravar do RCPE mexe no cadastro: volta ao item.
        if (auto achou = itens.locate(cp::ID, {id}); !achou || !*achou)
            return platform::makeError(QStringLiteral("Item não encontrado."));
    }
    return gravadas;
}

Result<int> ExcluirTransporte(Conjunto &rcpe) { return apagarLinhas(rcpe, ehTransporte); }

Recusa ConferirMesExclusao(const QString &mes)
{
    if (mes.size() != 2)
        return Recusa{QStringLiteral("O mês deve ser informado com dois dígitos.")};
    bool ok = false;
    const int m = mes.toInt(&ok);
    if (!ok || m < 1 || m > 12)
        return Recusa{QStringLiteral("O mês deve estar compreendido entre 01 e 12.")};
    return {};
}

Result<int> ExcluirMes(Conjunto &rcpe, int mes)
{
    return apagarLinhas(rcpe, [mes](Conjunto &d) {
        const QDate data = d.field(cp::Data).asDate();
        return data.isValid() && data.month() == mes;
    });
}

Result<int> ExcluirTodos(Conjunto &rcpe)
{
    return apagarLinhas(rcpe, [](Conjunto &) { return true; });
}

Result<bool> LocalizarNota(Conjunto &rcpe, const QString &texto)
{
    platform::db::LocateOptions o;
    o.caseInsensitive = true;
    o.partialKey = true;
    return rcpe.locate(cp::Nota, {texto}, o);
}

Result<bool> LocalizarProximaNota(Conjunto &rcpe, const QString &texto)
{
    if (rcpe.isEmpty())
        return false;
    if (txtRcpe(rcpe, cp::Nota) == texto)
        if (auto s = rcpe.next(); !s)
            return s.error();
    while (!rcpe.eof()) {
        if (txtRcpe(rcpe, cp::Nota) == texto)
            return true;
        if (auto s = rcpe.next(); !s)
            return s.error();
    }
    return false;
}

Result<bool> LocalizarNaoConvertida(Conjunto &rcpe)
{
    if (rcpe.isEmpty())
        return false;
    for (;;) {
        if (rcpe.field(cp::EtrdQtdeConv).asFloat() == 0 && rcpe.field(cp::SaidQtdeConv).asFloat() == 0)
            return true;
        if (auto s = rcpe.next(); !s)
            return s.error();
        if (rcpe.eof())
            return false;
    }
}

Result<int> PreencherCnpjEmBranco(Conjunto &rcpe, const QString &ufEmpresa)
{
    return corrigirLinhas(rcpe, [&ufEmpresa](Conjunto &d) {
        if (!txtRcpe(d, cp::CNPJ).trimmed().isEmpty())
            return false;
        gravarTexto(d, cp::CNPJ, QStringLiteral("00.000.000/0000-00"));
        gravarTexto(d, cp::RazaoSocial, QStringLiteral("CONSUMIDOR FINAL"));
        gravarTexto(d, cp::InscricaoEstadual, QStringLiteral("ISENTO"));
        gravarTexto(d, cp::UF, ufEmpresa);
        return true;
    });
}

Result<int> CorrigirEspecieSerieEcf(Conjunto &rcpe, const QString &especie, const QString &serie)
{
    return corrigirLinhas(rcpe, [&](Conjunto &d) {
        if (txtRcpe(d, cp::TipoNF) != u"3"
            || (txtRcpe(d, cp::Especie_SemAcento) == especie && txtRcpe(d, cp::Serie_SemAcento) == serie))
            return false;
        gravarTexto(d, cp::Especie_SemAcento, especie);
        gravarTexto(d, cp::Serie_SemAcento, serie);
        return true;
    });
}

Result<int> RecodificarItens(Conjunto &rcpe, Conjunto &itens)
{
    return corrigirLinhas(rcpe, [&itens](Conjunto &d) {
        Status falha;
        if (!itemPorId(itens, d.field(cp::IDItem).value(), falha))
            return false;
        gravarTexto(d, cp::CodgItem, txtRcpe(itens, cp::CodgItem));
        gravarTexto(d, cp::CodgItemForn, txtRcpe(itens, cp::CodgItemForn));
        return true;
    });
}

Result<QStringList> ItensNaoCadastrados(Conjunto &rcpe, Conjunto &itens)
{
    QStringList linhas;
    if (auto s = rcpe.first(); !s)
        return s.error();
    while (!rcpe.eof()) {
        Status falha;
        if (!itemPorId(itens, rcpe.field(cp::IDItem).value(), falha)) {
            if (!falha)
                return falha.error();
            linhas << QStringLiteral("Item não cadastrado: ") + txtRcpe(rcpe, cp::CodgItem) + QStringLiteral(" - ")
                    + txtRcpe(rcpe, cp::DscrItem) + QStringLiteral(" - NF: ") + txtRcpe(rcpe, cp::Nota);
        }
        if (auto s = rcpe.next(); !s)
            return s.error();
    }
    return linhas;
}

} // namespace fiscal::estoque
