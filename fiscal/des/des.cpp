// O arquivo da DES.
#include "fiscal/des/des.h"

#include "common/tabelas/nomearquivo.h"
#include "fiscal/declaracoes/leituratabelas.h"
#include "fiscal/declaracoes/registrofixo.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"
#include "platform/text/brdate.h"
#include "platform/text/brformat.h"

#include <set>

namespace fiscal::des {

namespace C = fiscal::campos;
using declaracoes::Conv;
using declaracoes::LayoutRegistro;
using declaracoes::Registro;
using declaracoes::SomenteLetra_e_Numero;
using declaracoes::SomenteNumero;
using declaracoes::TipoConv;

namespace {

const LayoutRegistro &layoutCabecalho()
{
    static const LayoutRegistro layout("DESH.DB", false);
    return layout;
}

const LayoutRegistro &layoutNota()
{
    static const LayoutRegistro layout("DESE.DB", false);
    return layout;
}

// Guarda `valor` no campo `nome` do registro (cortado à largura pelo registro).
void definir(Registro &r, const QString &nome, QStringView valor)
{
    const int i = r.layout().indice(nome);
    Q_ASSERT(i >= 0);
    r.definir(i, valor);
}

// Letras e algarismos cortados a 11 e completados com zeros à esquerda.
QString inscricaoMunicipal(QStringView texto)
{
    return Conv(SomenteLetra_e_Numero(texto).left(11), TipoConv::N, 11);
}

void acrescentar(QByteArray &conteudo, const Registro &r)
{
    conteudo.append(r.linha().data(), static_cast<qsizetype>(r.linha().size()));
    conteudo.append("\r\n");
}

QString situacao(const ServicoDes &s)
{
    QString r = s.nfCanc == u"S" ? QStringLiteral("C") : QStringLiteral("N");
    const QString obs = s.observacoes.toUpper();
    if (obs.contains(u"EXTRAV"))
        r = QStringLiteral("E");
    if (obs.contains(u"VENCID"))
        r = QStringLiteral("V");
    return r;
}

} // namespace

platform::Result<PeriodoDes> ConferirPeriodoDes(const QString &dataInicial, const QString &dataFinal)
{
    PeriodoDes p;
    p.inicio = platform::text::BrDate::parseDate(dataInicial);
    if (!p.inicio.isValid())
        return platform::makeError(QStringLiteral("Data Inicial inválida!"), {}, 1);
    p.fim = platform::text::BrDate::parseDate(dataFinal);
    if (!p.fim.isValid())
        return platform::makeError(QStringLiteral("Data Final inválida!"), {}, 2);
    return p;
}

QString ConvDES(QStringView texto, TipoConv tipo, int largura, Currency valor)
{
    if (tipo != TipoConv::V)
        return Conv(texto, tipo, largura, valor);
    if (valor == Currency())
        return QString(largura, u'0');
    const QString numero = platform::text::BrFormat::format(valor, u"0.00");
    return QString(std::max<qsizetype>(0, largura - numero.size()), u'0') + numero;
}

platform::Result<ArquivoDes> MontarDes(const EmpresaDes &empresa, const std::vector<ServicoDes> &servicos,
                                       const FornecedoresDes &fornecedores)
{
    ArquivoDes arquivo;
    Registro h(layoutCabecalho());
    definir(h, C::TpRegistro, u"H");
    if (empresa.inscricaoMunicipal.isEmpty())
        arquivo.mensagens << QStringLiteral("Inscrição municipal do contribuinte não informada.");
    definir(h, C::InscrMunicipal, inscricaoMunicipal(empresa.inscricaoMunicipal));
    definir(h, C::VerSisISS, u"100");
    acrescentar(arquivo.conteudo, h);

    Registro e(layoutNota());
    for (const ServicoDes &s : servicos) {
        // O leiaute não tem lugar para o sinal: uma nota negativa sairia com os
        // algarismos fora do lugar.
        if (s.valorContabil < Currency())
            return platform::makeError(
                QStringLiteral("NF: %1 - Valor Contábil negativo (%2). O arquivo não foi gravado.")
                    .arg(s.nota, platform::text::BrFormat::number(s.valorContabil)));
        const QString nf = QStringLiteral("NF: ") + s.nota;
        for (int i = 0; i < e.layout().quantidadeCampos(); ++i)
            e.definir(i, {});
        definir(e, C::TpRegistro, u"E");
        definir(e, C::DtEmiss, platform::text::BrDate::formatDate(s.data));
        definir(e, C::SerieNf, s.serie);
        definir(e, C::NaturezaOp, s.natzOprc);
        if (s.natzOprc.isEmpty())
            arquivo.mensagens << nf + QStringLiteral(" - Natureza da Operação não informado.");
        definir(e, C::NumNf, Conv(s.nota, TipoConv::N, 9));
        definir(e, C::ValBrutoNf, ConvDES({}, TipoConv::V, 15, s.valorContabil));
        definir(e, C::ValServico, ConvDES({}, TipoConv::V, 15, s.valorContabil));
        definir(e, C::TpRecIss, s.tipoRecolhimentoIss);
        if (s.tipoRecolhimentoIss.isEmpty())
            arquivo.mensagens << nf + QStringLiteral(" - Tipo de Recolhimento Iss não informado.");
        const QString aliquota = s.aliquotaIss.trimmed();
        const auto taxa = aliquota.isEmpty() ? std::optional<Currency>(Currency())
                                             : platform::text::BrFormat::parseCurrency(aliquota);
        if (!taxa)
            arquivo.mensagens << nf + QStringLiteral(" - Alíquota do ISS inválida: ") + s.aliquotaIss;
        definir(e, C::AliqIss, ConvDES({}, TipoConv::V, 5, taxa.value_or(Currency())));

        const auto achado = fornecedores.find(s.cgccpf);
        const FornecedorDes *f = achado == fornecedores.end() ? nullptr : &achado->second;
        if (!f)
            arquivo.mensagens << nf + QStringLiteral(" - Fornecedor não Cadastrado: CNPJ/CPF:") + s.cgccpf;
        else
            definir(e, C::InscrMuTomServ, inscricaoMunicipal(f->inscMunp));
        if (s.cgccpf.size() == 18)
            definir(e, C::CnpjTomServ, SomenteLetra_e_Numero(s.cgccpf));
        if (s.cgccpf.size() == 14)
            definir(e, C::CpfTomServ, SomenteLetra_e_Numero(s.cgccpf));
        if (f) {
            definir(e, C::NomTomServ, f->razaoSocial);
            definir(e, C::TpRuaTomServ, f->tipoRua);
            if (e.texto(e.layout().indice(C::TpRuaTomServ)).isEmpty())
                arquivo.mensagens << nf + QStringLiteral(" - Tipo de Rua não informado.");
            definir(e, C::NomRuaTomServ, f->edrc);
            definir(e, C::NumResidTomServ, f->numr);
            definir(e, C::ComplTomServ, f->cmpl);
            definir(e, C::TpBairroTomServ, u"BAIRRO");
            definir(e, C::NomBairroTomServ, f->brro);
            definir(e, C::CidadeTomServ, f->munp);
            definir(e, C::UfTomServ, f->estado);
            definir(e, C::CepTomServ, f->cep);
        }
        definir(e, C::CnaeTomServ, Conv(SomenteNumero(s.cnaeAtiv), TipoConv::N, 9));
        if (s.cnaeAtiv.isEmpty())
            arquivo.mensagens << nf + QStringLiteral(" - Código CNAE do Tomador não informado.");
        definir(e, C::SubSerNf, s.subSerieNF);
        definir(e, C::NumFinalNf, Conv(s.notaA.isEmpty() ? s.nota : s.notaA, TipoConv::N, 9));
        definir(e, C::CidadeLocServ, s.munpPrestServ);
        if (s.munpPrestServ.isEmpty())
            arquivo.mensagens << nf + QStringLiteral(" - Município Prestação de Serviço não informado.");
        definir(e, C::UFLocServ, s.ufPrestServ);
        definir(e, C::SituaDoc, situacao(s));
        acrescentar(arquivo.conteudo, e);
        ++arquivo.notas;
    }
    return arquivo;
}

platform::Result<ArquivoDes> ExportarDes(const OrigemDes &origem, const PeriodoDes &periodo)
{
    const auto nome = common::tabelas::NomeArquivoEmpresa(QStringLiteral("Serv"), origem.empresa.codigo);
    if (!nome)
        return nome.error();
    platform::db::Table livro(origem.sessao);
    if (const auto s = livro.setIndexName(QStringLiteral("DATA INDEX")); !s)
        return s.error();
    if (const auto s = declaracoes::AbrirTabelaFonte(livro, origem.pastaExercicio, *nome); !s)
        return s.error();
    if (const auto s = livro.setRange({periodo.inicio}, {periodo.fim}); !s)
        return s.error();
    if (const auto s = livro.first(); !s)
        return s.error();
    std::vector<ServicoDes> servicos;
    std::set<QString> tomadores;
    const auto lidas = declaracoes::PercorrerAteOFim(livro, [&] {
        ServicoDes s;
        s.data = livro.field(C::Data).asDate();
        s.serie = livro.field(C::Serie).asString();
        s.nota = livro.field(C::Nota).asString();
        s.notaA = livro.field(C::NotaA).asString();
        s.natzOprc = livro.field(C::NatzOprc).asString();
        s.valorContabil = livro.field(C::Valor_Contabil).asCurrency();
        s.tipoRecolhimentoIss = livro.field(C::TipoRecolhimentoIss).asString();
        s.aliquotaIss = livro.field(C::Aliquota_do_ISS).asString();
        s.cgccpf = livro.field(C::CGCCPF).asString();
        s.cnaeAtiv = livro.field(C::CNAEAtiv).asString();
        s.subSerieNF = livro.field(C::SubSerieNF).asString();
        s.munpPrestServ = livro.field(C::MunpPrestServ).asString();
        s.ufPrestServ = livro.field(C::UFPrestServ).asString();
        s.nfCanc = livro.field(C::NFCanc).asString();
        s.observacoes = livro.field(C::Observacoes).asString();
        tomadores.insert(s.cgccpf);
        servicos.push_back(std::move(s));
    });
    if (!lidas)
        return lidas.error();

    FornecedoresDes fornecedores;
    if (!servicos.empty()) {
        platform::db::Table cadastro(origem.sessao);
        if (const auto s = declaracoes::AbrirTabelaFonte(cadastro, origem.pastaDados, QStringLiteral("FORNECED.DB")); !s)
            return s.error();
        const auto lidos = declaracoes::PercorrerAteOFim(cadastro, [&] {
            const QString cgc = cadastro.field(C::CGC).asString();
            // A procura é pelo texto exato, com a pontuação e a caixa como estão.
            if (!tomadores.contains(cgc) || fornecedores.contains(cgc))
                return;
            FornecedorDes f;
            f.cgc = cgc;
            f.razaoSocial = cadastro.field(C::Razao_Social).asString();
            f.inscMunp = cadastro.field(C::InscMunp).asString();
            f.tipoRua = cadastro.field(C::TipoRua).asString();
            f.edrc = cadastro.field(C::Edrc).asString();
            f.numr = cadastro.field(C::Numr).asString();
            f.cmpl = cadastro.field(C::Cmpl).asString();
            f.brro = cadastro.field(C::Brro).asString();
            f.munp = cadastro.field(C::Munp).asString();
            f.estado = cadastro.field(C::Estado).asString();
            f.cep = cadastro.field(C::Cep).asString();
            fornecedores.emplace(cgc, std::move(f));
        });
        if (!lidos)
            return lidos.error();
    }
    return MontarDes(origem.empresa, servicos, fornecedores);
}

} // namespace fiscal::des
