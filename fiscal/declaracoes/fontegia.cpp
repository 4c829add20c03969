// Leitura das empresas da GIA.
#include "fiscal/declaracoes/fontegia.h"

#include "common/tabelas/nomearquivo.h"
#include "fiscal/declaracoes/leituratabelas.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"

#include <algorithm>

namespace fiscal::declaracoes {

namespace C = fiscal::campos;
using platform::db::Table;

namespace {

platform::Status lerMeses(platform::db::Session *sessao, const QString &pasta, const QString &prefixo,
                          const QString &codigo, const QString &campo, std::map<int, Currency> &porMes)
{
    const auto nome = common::tabelas::NomeArquivoEmpresa(prefixo, codigo);
    if (!nome)
        return nome.error();
    Table t(sessao);
    if (const auto s = AbrirTabelaFonte(t, pasta, *nome); !s)
        return s;
    return PercorrerAteOFim(t, [&] {
        bool ok = false;
        const int mes = t.field(C::Mes).asString().toInt(&ok);
        if (ok)
            porMes[mes] += t.field(campo).asCurrency();
    });
}

platform::Status lerLivrosGia(platform::db::Session *sessao, const QString &pasta, EmpresaGia &e, const OpcoesGia &o)
{
    for (const char16_t *prefixo : {u"Entr", u"Said"}) {
        const auto nome = common::tabelas::NomeArquivoEmpresa(QString::fromUtf16(prefixo), e.codigo);
        if (!nome)
            return nome.error();
        Table t(sessao);
        if (const auto s = AbrirTabelaFonte(t, pasta, *nome); !s)
            return s;
        const auto s = PercorrerAteOFim(t, [&] {
            const QDate data = t.field(C::Data).asDate();
            if (!data.isValid() || data < o.inicio || data > o.fim)
                return;
            LinhaApuracao l;
            l.cfop = t.field(C::CFOP).asString();
            l.valores.valorContabil = t.field(C::Valor_Contabil).asCurrency();
            l.valores.baseCalculo = t.field(C::Base_de_Calculo_do_ICMS).asCurrency();
            l.valores.icms = t.field(C::ICMS).asCurrency();
            l.valores.isentas = t.field(C::Isento_de_ICMS).asCurrency();
            l.valores.outras = t.field(C::Outras_ICMS).asCurrency();
            e.livros.push_back(std::move(l));
        });
        if (!s)
            return s;
    }
    return {};
}

} // namespace

platform::Result<std::vector<EmpresaGia>> LerEmpresasGia(const OrigemGia &origem, const OpcoesGia &o)
{
    std::vector<EmpresaGia> empresas;
    Table cadastro(origem.sessao);
    if (const auto s = cadastro.setIndexName(QStringLiteral("CODIGO INDEX")); !s)
        return s.error();
    if (const auto s = AbrirTabelaFonte(cadastro, origem.pastaDados, QStringLiteral("EMPRESA2.DB")); !s)
        return s.error();
    const auto s = PercorrerAteOFim(cadastro, [&] {
        const QString codigo = cadastro.field(C::Codigo).asString();
        const int ordem = QString::compare(codigo, origem.codigoEmpresa, Qt::CaseInsensitive);
        if (ordem < 0 || (ordem > 0 && !origem.subsequentes))
            return;
        EmpresaGia e;
        e.codigo = codigo;
        e.razaoSocial = cadastro.field(C::Razao_Social).asString();
        e.inscricao = cadastro.field(C::Inscricao_Estadual).asString();
        e.tipoGia = cadastro.field(C::Tipo_de_Gia).asString();
        e.regime = cadastro.field(C::Regime).asString();
        e.motivoSubstituicao = cadastro.field(C::Motivo_p_substituicao).asString();
        e.contribuinteIcms = cadastro.field(C::Contribuinte_do_ICMS).asBool();
        e.giaAnteriorEmDisquete = cadastro.field(C::Gia_anterior_em_disquete).asBool();
        e.icmsFixado = cadastro.field(C::ICMS_fixado_p_periodo).asCurrency();
        e.empregadosProducao = cadastro.field(C::No_Empreg_Producao).asFloat();
        e.empregadosOutros = cadastro.field(C::No_Empreg_Outros).asFloat();
        empresas.push_back(std::move(e));
    });
    if (!s)
        return s.error();
    const int total = static_cast<int>(std::count_if(empresas.begin(), empresas.end(),
                                                     [](const EmpresaGia &e) { return e.exporta(); }));
    int posicao = 0;
    for (EmpresaGia &e : empresas) {
        if (!e.exporta())
            continue;
        if (origem.andamento)
            origem.andamento(e, posicao++, total);
        if (const auto l = lerLivrosGia(origem.sessao, origem.pastaExercicio, e, o); !l)
            return l.error();
        if (const auto r = lerMeses(origem.sessao, origem.pastaExercicio, QStringLiteral("Rece"), e.codigo,
                                    C::Base_de_Calculo, e.baseReceita);
            !r)
            return r.error();
        if (const auto c = lerMeses(origem.sessao, origem.pastaExercicio, QStringLiteral("CICM"), e.codigo,
                                    C::ICMS_M_1D, e.compensacao);
            !c)
            return c.error();
    }
    return empresas;
}

} // namespace fiscal::declaracoes
