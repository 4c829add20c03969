#include "folha/sefip/arquivosefip.h"

#include "common/regras/telefone.h"
#include "common/regras/textos.h"
#include "common/regras/verificacnpjcpf.h"
#include "folha/sefip/movimentosefip.h"

#include <algorithm>
#include <map>

namespace folha::sefip {

namespace {

// A ordem dos índices: campo a campo, sem distinção de maiúsculas.
bool antes(const QStringList &a, const QStringList &b)
{
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
        const int c = QString::compare(a.at(i), b.at(i), Qt::CaseInsensitive);
        if (c != 0)
            return c < 0;
    }
    return a.size() < b.size();
}

bool mesmaChave(const QStringList &a, const QStringList &b) { return !antes(a, b) && !antes(b, a); }

struct Montada {
    const EntradaEmpresaSefip *entrada;
    RegistrosEmpresa registros;
};

// A chave dos índices numa só cadeia, sem distinção de maiúsculas.
QString chaveUnica(const QStringList &chave) { return chave.join(QChar(0x1f)).toCaseFolded(); }

using MovimentosPorChave = std::map<QString, std::vector<const RegistroSefip *>>;

MovimentosPorChave movimentosPorChave(const RegistrosEmpresa &r)
{
    MovimentosPorChave m;
    for (const RegistroSefip &x : r.r32)
        m[chaveUnica(ChaveTrabalhador(x))].push_back(&x);
    return m;
}

void trabalhadores(const std::vector<const RegistroSefip *> &r30, const MovimentosPorChave &movimentos, bool escreve14,
                   QStringList &linhas)
{
    for (const RegistroSefip *t : r30) {
        linhas << t->linha();
        const auto it = movimentos.find(chaveUnica(ChaveTrabalhador(*t)));
        if (it == movimentos.end())
            continue;
        for (const RegistroSefip *m : it->second)
            if (escreve14 || m->campos.at(7) != u"14")
                linhas << m->linha();
    }
}

// Os registros na ordem do índice; a chave de cada um é tirada uma vez só.
std::vector<const RegistroSefip *> ordenados(const std::vector<RegistroSefip> &v,
                                             QStringList (*chave)(const RegistroSefip &))
{
    std::vector<std::pair<QStringList, const RegistroSefip *>> comChave;
    comChave.reserve(v.size());
    for (const RegistroSefip &r : v)
        comChave.emplace_back(chave(r), &r);
    std::stable_sort(comChave.begin(), comChave.end(),
                     [](const auto &a, const auto &b) { return antes(a.first, b.first); });
    std::vector<const RegistroSefip *> p;
    p.reserve(comChave.size());
    for (const auto &c : comChave)
        p.push_back(c.second);
    return p;
}

} // namespace

platform::Result<QString> CnpjFornecedorSefip(const ContadorSefip &contador, const QString &preferencias)
{
    const bool dasPreferencias = !preferencias.trimmed().isEmpty();
    const QString cnpj = comum::SomenteNumeros(dasPreferencias ? preferencias : contador.cgcCei);
    comum::TVerificaCnpjCpf verificacao(cnpj);
    if (cnpj.size() == 14 && verificacao.Verifica())
        return cnpj;
    if (dasPreferencias)
        return platform::makeError(QStringLiteral("O CNPJ do fornecedor do programa (%1), nas Preferências da folha, "
                                                  "não é um CNPJ válido. O arquivo Sefip não foi gerado.")
                                       .arg(preferencias.trimmed()));
    return platform::makeError(QStringLiteral("Informe o CNPJ do fornecedor do programa nas Preferências da folha, "
                                              "ou o CNPJ do escritório em Arquivo › Contabilista. O arquivo Sefip "
                                              "não foi gerado."));
}

QStringList AvisosResponsavelSefip(const ContadorSefip &k)
{
    QStringList faltam;
    const std::pair<const QString *, const char16_t *> campos[] = {
        {&k.cgcCei, u"CNPJ/CEI"}, {&k.razaoSocial, u"Razão Social"}, {&k.nomeContabilista, u"Nome do Contabilista"},
        {&k.endereco, u"Endereço"}, {&k.bairro, u"Bairro"}, {&k.cep, u"Cep"}, {&k.cidade, u"Cidade"},
        {&k.estado, u"Estado"}};
    for (const auto &[valor, nome] : campos)
        if (valor->trimmed().isEmpty())
            faltam << QString::fromUtf16(nome);
    QStringList avisos;
    if (!faltam.isEmpty())
        avisos << QStringLiteral("Os dados do responsável pelo arquivo (Arquivo › Contabilista) estão incompletos; "
                                 "falta: %1.")
                      .arg(faltam.join(QStringLiteral(", ")));
    if (!comum::SepararTelefone(k.telefone).valido())
        avisos << comum::AvisoTelefoneInvalido(k.telefone, QStringLiteral("no cadastro do contabilista"));
    return avisos;
}

ResultadoSefip MontarArquivoSefip(const ContadorSefip &contador, const std::vector<EntradaEmpresaSefip> &empresas,
                                  const OpcoesSefip &opcoesJanela)
{
    ResultadoSefip res;
    const auto fornecedor = CnpjFornecedorSefip(contador, opcoesJanela.cnpjFornecedor);
    if (!fornecedor) {
        res.erro = fornecedor.error().message;
        return res;
    }
    OpcoesSefip opcoes = opcoesJanela;
    opcoes.cnpjFornecedor = *fornecedor;
    res.avisos << AvisosResponsavelSefip(contador);
    std::vector<Montada> montadas;
    for (const EntradaEmpresaSefip &e : empresas) {
        if (!e.dados) {
            res.recusadas.push_back({e.codigo, e.razaoSocial, e.motivo});
            continue;
        }
        auto r = MontarRegistrosEmpresa(contador, *e.dados, opcoes);
        if (!r) {
            res.recusadas.push_back({e.codigo, e.razaoSocial, r.error().text()});
            continue;
        }
        for (const QString &a : r->avisos)
            res.avisos << e.codigo + QStringLiteral(" - ") + e.razaoSocial + QStringLiteral(": ") + a;
        if (!r->movimentos.empty())
            res.movimentos.push_back({e.codigo, r->movimentos});
        montadas.push_back({&e, std::move(*r)});
    }
    res.empresasNoArquivo = int(montadas.size());
    if (montadas.empty())
        return res;
    std::stable_sort(montadas.begin(), montadas.end(), [](const Montada &a, const Montada &b) {
        return antes(a.registros.r10.campos.mid(1, 2), b.registros.r10.campos.mid(1, 2));
    });

    const bool escreve14 = PrimeiroDiaCompetencia(opcoes.competencia) < QDate(2000, 3, 1);
    res.linhas << montadas.front().registros.r00.linha();
    QString pisAnterior = QStringLiteral("123123");
    for (const Montada &m : montadas) {
        const RegistrosEmpresa &r = m.registros;
        const MovimentosPorChave movimentos = movimentosPorChave(r);
        res.linhas << r.r10.linha();
        if (!r.r12.empty())
            res.linhas << r.r12.front().linha();
        if (opcoes.comTomador()) {
            for (const RegistroSefip *t : ordenados(r.r20, ChaveTomador)) {
                res.linhas << t->linha();
                const QStringList chave = ChaveTomador(*t);
                for (const RegistroSefip &x : r.r21)
                    if (mesmaChave(ChaveTomador(x), chave)) {
                        res.linhas << x.linha();
                        break;
                    }
                std::vector<RegistroSefip> doTomador;
                for (const RegistroSefip &x : r.r30)
                    if (mesmaChave(ChaveTomador(x), chave))
                        doTomador.push_back(x);
                trabalhadores(ordenados(doTomador, ChaveTrabalhador), movimentos, escreve14, res.linhas);
            }
        }
        const std::vector<const RegistroSefip *> r30 = ordenados(r.r30, ChaveTrabalhador);
        if (!opcoes.comTomador())
            trabalhadores(r30, movimentos, escreve14, res.linhas);
        // O exame dos dados: PIS repetido na ordem da chave e empresa sem trabalhador.
        const QString nomeEmpresa = r.r10.campos.at(4);
        for (const RegistroSefip *t : r30) {
            const QString pis = t->campos.at(5);
            const QString categoria = t->campos.at(7);
            if (pis == pisAnterior && categoria != u"11" && categoria != u"13")
                res.pisDuplicado += QStringLiteral("PIS duplicado: ") + nomeEmpresa + QStringLiteral(" - ") + t->campos.at(8);
            pisAnterior = pis;
        }
        if (r.r30.empty())
            res.semMovimento += r.r10.campos.at(2) + QLatin1Char(' ') + nomeEmpresa + QLatin1Char('\n');
    }
    res.linhas << montadas.front().registros.r90.linha();
    return res;
}

QString MensagemSemMovimento(const ResultadoSefip &r)
{
    if (r.semMovimento.isEmpty())
        return {};
    return QStringLiteral("Por não possuírem nenhuma movimentação, inclusive de pro-labore, as empresas abaixo "
                          "relacionadas não poderão ser validadas pelo Sefip. Conserte esta situação e em seguida faça a "
                          "exportação novamente.\n\n")
           + r.semMovimento;
}

QString MensagemPisDuplicado(const ResultadoSefip &r)
{
    if (r.pisDuplicado.isEmpty())
        return {};
    return QStringLiteral("O sistema encontrou PIS duplicado no cadastro.\nEmbora isto não impeça a geração do arquivo "
                          "Sefip.\n\n")
           + r.pisDuplicado;
}

QString MensagemEmpresasRecusadas(const ResultadoSefip &r)
{
    if (r.recusadas.empty())
        return {};
    QString t = QStringLiteral("Erro na exportação para Sefip. Imprima o resumo da folha\n\nEmpresas deixadas fora do "
                               "arquivo:\n");
    for (const EmpresaRecusada &e : r.recusadas)
        t += e.codigo + QStringLiteral(" - ") + e.razaoSocial + QStringLiteral(": ") + e.motivo + QLatin1Char('\n');
    return t;
}

} // namespace folha::sefip
