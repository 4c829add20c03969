// O arquivo da DFC e da GI do Paraná.
#include "fiscal/dfcpr/dfcgi.h"

#include "common/tabelas/nomearquivo.h"
#include "fiscal/declaracoes/camposdeclaracao.h"
#include "fiscal/declaracoes/exportacaosintegra.h"
#include "fiscal/declaracoes/leituratabelas.h"
#include "fiscal/tabelas/campos.h"
#include "platform/db/table.h"
#include "platform/plain/cp1252.h"

#include <QHash>

#include <array>
#include <string_view>

namespace fiscal::dfcpr {

namespace C = fiscal::campos;

namespace {

// Os grupos de CFOP da DFC, na ordem das linhas do formulário: entradas E1 a E22,
// saídas S1 a S20. Cada código fica num grupo só do seu livro.
constexpr std::array<std::string_view, 22> kGruposEntradas = {
    "1101 1102 1103 1104 1105 1106 1107 1108 1109 1110 1111 1112 1113 1114 1115 1116 1117 1118 1119 1120 1121 1122 "
    "1123 1124 1125 1126 1401 1403 1651 1652 1653",
    "1151 1152 1154 1408 1409 1410 1411 1201 1202 1203 1204 1205 1206 1207 1208 1209 1658 1659 1660 1661 1662",
    "1251 1252 1253 1254 1255 1256 1257 1153",
    "1301 1302 1303 1304 1305 1306",
    "1351 1352 1353 1354 1355 1356 1360 1931 1932",
    "1406 1407 1551 1552 1553 1554 1555 1556 1557",
    "1451 1452 1501 1502 1503 1504 1910 1911",
    "1601 1602 1603 1604 1605 1414 1415 1505 1506 1901 1902 1903 1904 1905 1906 1907 1908 1909 1912 1913 1914 1915 "
    "1916 1917 1918 1919 1920 1921 1922 1923 1924 1925 1926 1933 1949 1663 1664",
    "2101 2102 2103 2104 2105 2106 2107 2108 2109 2110 2111 2112 2113 2114 2115 2116 2117 2118 2119 2120 2121 2122 "
    "2123 2124 2125 2126 2401 2403 2151 2152 2154 2408 2409 2410 2411 2201 2202 2203 2204 2205 2206 2207 2208 2209 "
    "2651 2652 2653 2654 2655 2656 2657 2658 2659 2660 2661 2662",
    "2251 2252 2253 2254 2255 2256 2257 2153",
    "2301 2302 2303 2304 2305 2306",
    "2351 2352 2353 2354 2355 2356 2931 2932",
    "2406 2407 2551 2552 2553 2554 2555 2556 2557",
    "2501 2502 2503 2504 2910 2911",
    "2603 2414 2415 2505 2506 2901 2902 2903 2904 2905 2906 2907 2908 2909 2912 2913 2914 2915 2916 2917 2918 2919 "
    "2920 2921 2922 2923 2924 2925 2933 2949 2663 2664",
    "3101 3102 3103 3104 3105 3106 3107 3108 3109 3110 3111 3112 3113 3114 3115 3116 3117 3118 3119 3120 3121 3122 "
    "3123 3124 3125 3126 3201 3202 3203 3204 3205 3206 3207 3503 3651 3652 3653",
    "3251",
    "3301",
    "3351 3352 3353 3354 3355 3356",
    "3551 3552 3553 3554 3555 3556",
    "3127 3211",
    "3930 3949",
};

constexpr std::array<std::string_view, 20> kGruposSaidas = {
    "5101 5102 5103 5104 5105 5106 5107 5108 5109 5110 5111 5112 5113 5114 5115 5116 5117 5118 5119 5120 5121 5122 "
    "5123 5124 5125 5401 5402 5403 5404 5405 5406 5407 5408 5409 5410 5411 5151 5152 5155 5156 5201 5202 5203 5204 "
    "5205 5206 5207 5208 5209 5210 5651 5652 5653 5654 5655 5656 5658 5659 5660 5661 5662",
    "5251 5252 5253 5254 5255 5256 5257 5258 5153",
    "5301 5302 5303 5304 5305 5306 5307",
    "5351 5352 5353 5354 5355 5356 5357 5359 5360 5931 5932",
    "5412 5413 5551 5552 5553 5554 5555 5556 5557",
    "5451 5501 5502 5503 5910 5911 5927 5928",
    "5414 5415 5504 5505 5601 5602 5603 5604 5605 5606 5901 5902 5903 5904 5905 5906 5907 5908 5909 5912 5913 5914 "
    "5915 5916 5917 5918 5919 5920 5921 5922 5923 5924 5925 5926 5929 5949 5657 5663 5664 5665 5666 5933",
    "6101 6102 6103 6104 6105 6106 6107 6108 6109 6110 6111 6112 6113 6114 6115 6116 6117 6118 6119 6120 6121 6122 "
    "6123 6124 6125 6401 6402 6403 6404 6405 6406 6407 6408 6409 6410 6411 6151 6152 6155 6156 6201 6202 6203 6204 "
    "6205 6206 6207 6208 6209 6210 6651 6652 6653 6654 6655 6656 6658 6659 6660 6661 6662",
    "6251 6252 6253 6254 6255 6256 6257 6258 6153",
    "6301 6302 6303 6304 6305 6306 6307",
    "6351 6352 6353 6354 6355 6356 6357 6359 6360 6931 6932",
    "6412 6413 6551 6552 6553 6554 6555 6556 6557",
    "6501 6502 6503 6910 6911",
    "6603 6901 6902 6903 6904 6905 6906 6907 6908 6909 6414 6415 6504 6505 6912 6913 6914 6915 6916 6917 6918 6919 "
    "6920 6921 6922 6923 6924 6925 6926 6927 6928 6929 6949 6657 6663 6664 6665 6666 6933",
    "7101 7102 7103 7104 7105 7106 7127 7501 7651 7652 7653 7654",
    "7201 7202 7203 7204 7205 7206 7207 7208 7209 7210 7211",
    "7251",
    "7301",
    "7358",
    "7551 7552 7553 7554 7555 7556 7930 7949",
};

// Os números dos estados na GI (não há 09, 11 nem 17).
constexpr std::pair<std::u16string_view, int> kEstadosGi[] = {
    {u"AC", 1},  {u"AL", 2},  {u"AP", 3},  {u"AM", 4},  {u"BA", 5},  {u"CE", 6},  {u"DF", 7},
    {u"ES", 8},  {u"GO", 10}, {u"MA", 12}, {u"MT", 13}, {u"MG", 14}, {u"PA", 15}, {u"PB", 16},
    {u"PE", 18}, {u"PI", 19}, {u"RN", 20}, {u"RS", 21}, {u"RJ", 22}, {u"RO", 23}, {u"RR", 24},
    {u"SC", 25}, {u"SP", 26}, {u"SE", 27}, {u"MS", 28}, {u"TO", 29},
};

constexpr qint64 kMaiorTotal = 999'999'999'999'999;  // 15 algarismos

// O grupo (0, 1, ...) de cada CFOP de uma lista de grupos.
template <std::size_t N>
QHash<int, int> indicePorCfop(const std::array<std::string_view, N> &grupos)
{
    QHash<int, int> r;
    for (std::size_t g = 0; g < N; ++g)
        for (std::size_t i = 0; i + 4 <= grupos[g].size(); i += 5)
            r.insert(QByteArray(grupos[g].data() + i, 4).toInt(), static_cast<int>(g));
    return r;
}

qint64 reais(Currency valor)
{
    return valor.raw() / 10000;  // corta a fração em direção ao zero
}

// Os totais por campo, na ordem do primeiro uso.
class Campos {
public:
    void somar(int codigo, Currency valor) { somarReais(codigo, reais(valor)); }
    void somarReais(int codigo, qint64 valor)
    {
        if (codigo < 1000)
            codigo *= 10;
        const auto [it, novo] = m_posicao.try_emplace(codigo, static_cast<int>(m_totais.size()));
        if (novo)
            m_totais.emplace_back(codigo, 0);
        m_totais[static_cast<std::size_t>(it->second)].second += valor;
    }
    const std::vector<std::pair<int, qint64>> &totais() const { return m_totais; }

private:
    std::map<int, int> m_posicao;
    std::vector<std::pair<int, qint64>> m_totais;
};

QString descricaoLinha(const char16_t *livro, const LinhaLivroDfc &l)
{
    return QStringLiteral("%1 %2 NF %3: CFOP \"%4\" inválido; a nota ficou fora da DFC.")
        .arg(QString::fromUtf16(livro), l.data.toString(u"dd/MM/yyyy"), l.nota, l.cfop);
}

template <std::size_t N>
void somarLivroDfc(Campos &campos, const std::vector<LinhaLivroDfc> &linhas,
                   const std::array<std::string_view, N> &grupos, int base, const char16_t *livro,
                   QStringList &problemas)
{
    static const QHash<int, int> indice = indicePorCfop(grupos);
    for (const LinhaLivroDfc &l : linhas) {
        const QString cfop = l.cfop.trimmed();
        bool numero = cfop.size() == 4;
        for (const QChar c : cfop)
            numero = numero && c >= u'0' && c <= u'9';
        if (!numero) {
            problemas << descricaoLinha(livro, l);
            continue;
        }
        const auto g = indice.constFind(cfop.toInt());
        if (g == indice.constEnd())
            continue;
        const int n = *g + 1;
        campos.somar(base + n, l.valorContabil);
        campos.somar(base + 25 + n, l.baseIcms);
        campos.somar(base + 50 + n, l.isentas);
        campos.somar(base + 75 + n, l.outras);
    }
}

int numeroEstado(const QString &uf)
{
    for (const auto &[sigla, n] : kEstadosGi)
        if (QStringView(uf) == sigla)
            return n;
    return 0;
}

} // namespace

platform::Result<PedidoDfcGi> ConferirPedidoDfcGi(const QString &dataInicial, const QString &dataFinal,
                                                  const QString &exercicio, const QString &tipoDocumento,
                                                  const QString &modelo, bool gi, const QString &crcContador)
{
    declaracoes::PedidoSintegra datas;
    datas.dataInicial = dataInicial;
    datas.dataFinal = dataFinal;
    datas.exercicio = exercicio;
    const auto conferidas = declaracoes::ConferirPedidoSintegra(datas);
    if (!conferidas)
        return conferidas.error();
    PedidoDfcGi p;
    p.inicio = conferidas->inicio;
    p.fim = conferidas->fim;
    bool ok = false;
    p.tipoDocumento = tipoDocumento.left(2).toInt(&ok);
    if (!ok)
        return platform::makeError(QStringLiteral("Tipo do Documento inválido: %1").arg(tipoDocumento), {}, 3);
    p.modelo = gi || modelo.isEmpty() ? QChar(u' ') : modelo.at(0);
    p.crcContador = crcContador;
    return p;
}

platform::Result<ArquivoDfcGi> MontarDfcGi(const PedidoDfcGi &pedido, const EmpresaDfc &empresa,
                                           const std::vector<LinhaLivroDfc> &entradas,
                                           const std::vector<LinhaLivroDfc> &saidas,
                                           const std::vector<std::pair<QString, Currency>> &receitas)
{
    ArquivoDfcGi arquivo;
    Campos campos;
    const int tipo = pedido.tipoDocumento;
    if (tipo == 21 || tipo == 22 || tipo == 24) {
        somarLivroDfc(campos, entradas, kGruposEntradas, 800, u"Entradas", arquivo.problemas);
        somarLivroDfc(campos, saidas, kGruposSaidas, 900, u"Saídas", arquivo.problemas);
        if (empresa.optanteSimples) {
            for (const auto &[mes, base] : receitas) {
                bool ok = false;
                const int m = mes.toInt(&ok);
                if (ok && m >= 1 && m <= 12)
                    campos.somar(634 + m, base);
            }
        }
    } else if (tipo == 31 || tipo == 32 || tipo == 33) {
        for (const LinhaLivroDfc &l : entradas) {
            if (const int nn = numeroEstado(l.uf)) {
                campos.somar(3000 + nn * 10 + 1, l.valorContabil);
                campos.somar(3000 + nn * 10 + 2, l.baseIcms);
                campos.somar(3000 + nn * 10 + 3, l.outras + l.isentas);
                campos.somar(3000 + nn * 10 + 5, l.impFonte);
            }
        }
        for (const LinhaLivroDfc &l : saidas) {
            const int indicador = l.cgccpf.size() == 18 ? 2 : 1;
            if (const int nn = numeroEstado(l.uf)) {
                campos.somar(5000 + nn * 10 + indicador, l.valorContabil);
                campos.somar(5000 + nn * 10 + indicador + 2, l.baseIcms);
                campos.somar(5000 + nn * 10 + 5, l.outras + l.isentas);
                campos.somar(5000 + nn * 10 + 6, l.impFonte);
            }
        }
    }

    const auto &totais = campos.totais();
    QString cabecalho = u'1' + QString::number(tipo).rightJustified(2, u'0').left(2) +
                        declaracoes::SomenteNumero(empresa.inscricaoEstadual) +
                        declaracoes::SomenteNumero(empresa.cnpj) + QString::number(pedido.fim.year()) +
                        QStringLiteral("00C") +
                        declaracoes::SomenteLetra_e_Numero(pedido.crcContador).left(15).leftJustified(15, u' ') +
                        pedido.modelo + QString(59, u' ') + QString::number(totais.size()).rightJustified(3, u'0');
    QString texto = cabecalho + QStringLiteral("\r\n");
    for (const auto &[codigo, total] : totais) {
        // O campo tem 15 posições de algarismos e nenhuma para o sinal.
        if (total < 0 || total > kMaiorTotal)
            return platform::makeError(
                QStringLiteral("Campo %1: o total %2 não cabe no arquivo (15 algarismos, sem sinal). O arquivo não "
                               "foi gravado.")
                    .arg(codigo)
                    .arg(total));
        texto += u'2' + QString::number(codigo).rightJustified(4, u'0') +
                 QString::number(total).rightJustified(15, u'0') + QStringLiteral("\r\n");
    }
    arquivo.conteudo = QByteArray::fromStdString(platform::text::utf8ToCp1252Replacing(texto.toStdString()));
    arquivo.campos = static_cast<int>(totais.size());
    return arquivo;
}

namespace {

platform::Status lerLivroDfc(platform::db::Session *sessao, const QString &pasta, const QString &prefixo,
                             const QString &codigo, const PedidoDfcGi &p, std::vector<LinhaLivroDfc> &linhas)
{
    const auto nome = common::tabelas::NomeArquivoEmpresa(prefixo, codigo);
    if (!nome)
        return nome.error();
    platform::db::Table t(sessao);
    if (const auto s = t.setIndexName(QStringLiteral("DATA INDEX")); !s)
        return s;
    if (const auto s = declaracoes::AbrirTabelaFonte(t, pasta, *nome); !s)
        return s;
    if (const auto s = t.setRange({p.inicio}, {p.fim}); !s)
        return s;
    if (const auto s = t.first(); !s)
        return s;
    return declaracoes::PercorrerAteOFim(t, [&] {
        LinhaLivroDfc l;
        l.data = t.field(C::Data).asDate();
        l.nota = t.field(C::Nota).asString();
        l.cfop = t.field(C::CFOP).asString();
        l.uf = t.field(C::UF).asString();
        l.cgccpf = t.field(C::CGCCPF).asString();
        l.valorContabil = t.field(C::Valor_Contabil).asCurrency();
        l.baseIcms = t.field(C::Base_de_Calculo_do_ICMS).asCurrency();
        l.isentas = t.field(C::Isento_de_ICMS).asCurrency();
        l.outras = t.field(C::Outras_ICMS).asCurrency();
        l.impFonte = t.field(C::IMPFONTE).asCurrency();
        linhas.push_back(std::move(l));
    });
}

} // namespace

platform::Result<ArquivoDfcGi> ExportarDfcGi(const OrigemDfcGi &origem, const PedidoDfcGi &pedido)
{
    std::vector<LinhaLivroDfc> entradas, saidas;
    const QString &codigo = origem.empresa.codigo;
    if (const auto s = lerLivroDfc(origem.sessao, origem.pastaExercicio, QStringLiteral("Entr"), codigo, pedido,
                                   entradas);
        !s)
        return s.error();
    if (const auto s = lerLivroDfc(origem.sessao, origem.pastaExercicio, QStringLiteral("Said"), codigo, pedido,
                                   saidas);
        !s)
        return s.error();
    std::vector<std::pair<QString, Currency>> receitas;
    const auto nome = common::tabelas::NomeArquivoEmpresa(QStringLiteral("Rece"), codigo);
    if (!nome)
        return nome.error();
    platform::db::Table rece(origem.sessao);
    if (const auto s = rece.setIndexName(QStringLiteral("MES INDEX")); !s)
        return s.error();
    if (const auto s = declaracoes::AbrirTabelaFonte(rece, origem.pastaExercicio, *nome); !s)
        return s.error();
    const auto lidas = declaracoes::PercorrerAteOFim(rece, [&] {
        receitas.emplace_back(rece.field(C::Mes).asString(), rece.field(C::Base_de_Calculo).asCurrency());
    });
    if (!lidas)
        return lidas.error();
    return MontarDfcGi(pedido, origem.empresa, entradas, saidas, receitas);
}

} // namespace fiscal::dfcpr
