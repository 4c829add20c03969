// Os formulários de empregados impressos da folha.
#include "folha/formularios/formulariosfolha.h"

#include "common/regras/calendario.h"
#include "common/relatorios/paginarelatorio.h"
#include "common/tabelas/camposfolha.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/errors/logfailure.h"
#include "platform/report/report.h"

#include <memory>

namespace folha::formularios {

namespace cf = folha::campos;
using namespace platform::report;

namespace {

QFont fonteFormulario(double pontos, bool negrito = false)
{
    QFont f = defaultFont(pontos);
    f.setFamily(QStringLiteral("Arial"));
    f.setBold(negrito);
    return f;
}

Report &formatoCarta(Report &r, const QString &titulo, const QDateTime &agora)
{
    r.title = titulo;
    r.setNow(agora);
    r.page.paper = Paper::Letter;
    r.page.orientation = Orientation::Portrait;
    return r;
}

/// Um rótulo pequeno sobre o valor, dentro de uma caixa.
void caixaComValor(Band &b, double x, double y, double largura, double altura, const QString &rotulo,
                   const QString &valor)
{
    b.addBox(mmRect(x, y, largura, altura));
    b.addLabel(mmRect(x + 1, y + 0.5, largura - 2, 3.5), rotulo).font = fonteFormulario(6);
    if (!valor.isNull())
        b.addLabel(mmRect(x + 1, y + 4, largura - 2, altura - 4.5), valor).font = fonteFormulario(9);
}

/// A idade que conta para o quadro: nada sem data de nascimento.
std::optional<int> idadeDoFuncionario(const Registro &f, const QDate &hoje)
{
    if (!f.nascimento.isValid())
        return std::nullopt;
    return IdadeEmAnos(f.nascimento, hoje);
}

/// As linhas de um relatório por índice do vetor de registros.
std::unique_ptr<MemoryDataSource> linhasPorIndice(const std::vector<int> &indices)
{
    auto d = std::make_unique<MemoryDataSource>(QStringList{QStringLiteral("Linha")});
    for (int i : indices)
        d->append({i});
    return d;
}

int linhaAtual(const MemoryDataSource &d) { return d.value(QStringLiteral("Linha")).toInt(); }

/// Um relatório com os seus dados em memória, que vivem enquanto ele roda.
Document rodar(Report &r, std::unique_ptr<MemoryDataSource> dados)
{
    r.data = dados.get();
    return r.run();
}

} // namespace

Registro LerRegistro(platform::db::Dataset &tabela)
{
    Registro r;
    if (!tabela.isActive() || tabela.isEmpty())
        return r;
    for (int i = 0; i < tabela.fieldCount(); ++i) {
        platform::db::Field &f = tabela.field(i);
        r.valores.insert(f.name(), f.asString());
    }
    if (platform::db::Field *n = tabela.findField(cf::Data_de_nascimento); n && !n->isNull())
        r.nascimento = n->asDate();
    return r;
}

std::vector<Registro> LerRegistros(platform::db::Dataset &tabela)
{
    std::vector<Registro> r;
    if (!tabela.isActive() || tabela.isEmpty())
        return r;
    const auto marca = tabela.bookmark();
    for (platform::Status s = tabela.first(); s && !tabela.eof(); s = tabela.next())
        r.push_back(LerRegistro(tabela));
    if (marca.isValid())
        platform::logFailure(tabela.gotoBookmark(marca), u"Formulários: volta à linha atual");
    return r;
}

QString IdentificacaoPedido(const Registro &empresa)
{
    if (empresa[cf::TipodeInscricaoResp].trimmed() == QStringLiteral("2"))
        return QStringLiteral("CEI: ") + empresa[cf::CEI_INSS];
    return comum::CnpjCpfImpresso(empresa[cf::CGC_MF]);
}

QString IdentificacaoQuadro(const Registro &empresa)
{
    if (empresa[cf::CGC_MF].trimmed().isEmpty())
        return empresa[cf::CEI_INSS];
    return comum::CnpjCpfImpresso(empresa[cf::CGC_MF]);
}

QString IdentificacaoFicha(const Registro &empresa)
{
    const QString tipo = empresa[cf::TipodeInscricaoResp].trimmed();
    if (tipo.startsWith(u'1'))
        return QStringLiteral("CNPJ: ") + empresa[cf::CGC_MF];
    if (tipo == QStringLiteral("2"))
        return QStringLiteral("CEI: ") + empresa[cf::CEI_INSS];
    return {};
}

int IdadeEmAnos(const QDate &nascimento, const QDate &hoje)
{
    int anos = hoje.year() - nascimento.year();
    if (hoje.month() < nascimento.month() || (hoje.month() == nascimento.month() && hoje.day() < nascimento.day()))
        --anos;
    return anos;
}

bool ListadoNoQuadro(const Registro &funcionario, bool menores, const QDate &hoje)
{
    const auto idade = idadeDoFuncionario(funcionario, hoje);
    if (!idade)
        return true;
    return menores ? *idade < 18 : *idade >= 18;
}

QStringList RotulosDias(const QString &competencia)
{
    QStringList r;
    const QString mes = competencia.left(2);
    const int ultimo = comum::UltimoDiaMes(competencia).toInt();
    for (int dia = 1; dia <= 31; ++dia)
        r << (dia <= ultimo ? QStringLiteral("%1/").arg(dia, 2, 10, QLatin1Char('0')) + mes : QString());
    return r;
}

QString FormaRemuneracao(const QString &tipoSalario)
{
    static const QStringList formas = {QStringLiteral("1- Mensal"), QStringLiteral("2- Horista"),
                                       QStringLiteral("3- Comissionista"), QStringLiteral("4- Aulista"),
                                       QStringLiteral("5- Diário")};
    bool ok = false;
    const int tipo = tipoSalario.trimmed().toInt(&ok);
    const QString rotulo = QStringLiteral("Forma Remuneração:");
    if (!ok || tipo < 1 || tipo > 5 || tipoSalario.trimmed().size() != 1)
        return rotulo;
    return rotulo + u' ' + formas.at(tipo - 1);
}

QString NumeroFicha(const Registro &funcionario)
{
    const QString ficha = funcionario[cf::CodgFichaFunc].trimmed();
    return ficha.isEmpty() ? funcionario[cf::Codigo_do_funcionario] : ficha;
}

QString SalarioImpresso(const QString &valor)
{
    if (valor.trimmed().isEmpty())
        return {};
    bool ok = false;
    const double v = QString(valor.trimmed()).replace(u',', u'.').toDouble(&ok);
    return ok ? comum::ValorImpresso(platform::text::Currency::fromDouble(v)) : valor;
}

// ---------------------------------------------------------------------------------------
// Pedido de saldo de FGTS

namespace {

void viaPedido(Band &b, double y, const Registro &e, const Registro &f)
{
    b.addLabel(mmRect(0, y, 196, 6), QStringLiteral("CAIXA ECONÔMICA FEDERAL"), Align::Center).font =
        fonteFormulario(12, true);
    b.addLabel(mmRect(0, y + 6, 196, 5), QStringLiteral("F.G.T.S."), Align::Center).font = fonteFormulario(10, true);
    b.addLabel(mmRect(0, y + 11, 196, 5), QStringLiteral("PEDIDO DE SALDO DE FGTS"), Align::Center).font =
        fonteFormulario(10, true);
    const double q = y + 18;
    b.addBox(mmRect(0, q, 130, 36));
    b.addLabel(mmRect(1, q + 0.5, 128, 3.5), QStringLiteral("EMPREGADOR CNPJ/CEI/CPF")).font = fonteFormulario(6);
    const QString cgc = IdentificacaoPedido(e);
    const QString nome = e[cf::Razao_Social];
    const QString endereco = e[cf::Endereco] + QStringLiteral(", ") + e[cf::Numero];
    const QString complemento = e[cf::Complemento].trimmed();
    const QString bairro = (complemento.isEmpty() ? QString() : complemento + QStringLiteral(" - ")) + e[cf::Bairro];
    const QString cidade =
        e[cf::Municipio] + u'/' + e[cf::UF] + QStringLiteral("   Cep:") + e[cf::Cep];
    const QString linhas[] = {cgc, nome, endereco, bairro, cidade};
    for (int i = 0; i < 5; ++i)
        b.addLabel(mmRect(2, q + 5 + i * 6, 126, 5), linhas[i]).font = fonteFormulario(9);
    caixaComValor(b, 132, q, 64, 11, QStringLiteral("Ag. Domicílio"), QString());
    caixaComValor(b, 132, q + 12.5, 64, 11, QStringLiteral("Cód. Empresa/Sequencial"), QString());
    caixaComValor(b, 132, q + 25, 64, 11, QStringLiteral("Carimbo CIEF 047/74"), QString());
    const double l = q + 39;
    caixaComValor(b, 0, l, 30, 11, QStringLiteral("PIS"), f[cf::PIS_PASEP]);
    caixaComValor(b, 31, l, 90, 11, QStringLiteral("NOME DO EMPREGADO"), f[cf::Nome]);
    caixaComValor(b, 122, l, 44, 11, QStringLiteral("CTPS/SÉRIE"),
                  f[cf::Carteira_Profissional] + u'-' + f[cf::Serie_da_CTPS] + u'/' + f[cf::UF_da_CTPS]);
    caixaComValor(b, 167, l, 29, 11, QStringLiteral("DATA ADMISSÃO"), f[cf::Data_de_admissao]);
}

} // namespace

Document PedidoSaldoFgts(const Registro &empresa, const Registro &funcionario, const QDateTime &agora)
{
    Report r;
    formatoCarta(r, QStringLiteral("Pedido de Saldo de Fgts"), agora);
    Band &b = r.titleBand();
    b.height = mm(250);
    viaPedido(b, 0, empresa, funcionario);
    // A segunda via, igual, abaixo de uma linha de corte.
    b.addLine(mmRect(0, 120, 196, 0), 0.5);
    viaPedido(b, 128, empresa, funcionario);
    return r.run();
}

// ---------------------------------------------------------------------------------------
// Quadro de horários

Document QuadroHorarios(const Registro &empresa, const std::vector<Registro> &funcionarios,
                        const QString &competencia, bool menores, const QDate &hoje, const QDateTime &agora)
{
    Report r;
    const QString titulo =
        menores ? QStringLiteral("Quadro de Horários de Menores de Idade") : QStringLiteral("Quadro de Horários");
    formatoCarta(r, QStringLiteral("Quadro de Horários"), agora);
    Band &cab = r.pageHeader();
    cab.height = mm(30);
    cab.addLabel(mmRect(0, 0, 150, 5), QStringLiteral("Empresa ......: ") + empresa[cf::Razao_Social]).font =
        fonteFormulario(9);
    cab.addLabel(mmRect(0, 5, 150, 5), QStringLiteral("CNPJ/CEI: ") + IdentificacaoQuadro(empresa)).font =
        fonteFormulario(9);
    cab.addSystem(mmRect(160, 0, 36, 5), SystemField::PageNumber, QStringLiteral("Página: "), Align::Right);
    cab.addLabel(mmRect(0, 12, 196, 7), titulo, Align::Center).font = fonteFormulario(12, true);
    const std::pair<const char16_t *, double> colunas[] = {{u"Cód.", 0},      {u"Nome do Funcionário", 12},
                                                           {u"Função", 70},   {u"Entrada", 105},
                                                           {u"Intervalo", 122}, {u"Saída", 144},
                                                           {u"Descanso Semanal", 158}, {u"Visto Fiscal", 182}};
    for (const auto &[rotulo, x] : colunas)
        cab.addLabel(mmRect(x, 23, 30, 5), QString::fromUtf16(rotulo)).font = fonteFormulario(7, true);
    cab.addLine(mmRect(0, 29, 196, 0));

    std::vector<int> indices;
    for (int i = 0; i < static_cast<int>(funcionarios.size()); ++i)
        if (ListadoNoQuadro(funcionarios[static_cast<size_t>(i)], menores, hoje))
            indices.push_back(i);
    auto dados = linhasPorIndice(indices);
    const MemoryDataSource *d = dados.get();
    const auto campo = [&funcionarios, d](const QString &nome) {
        return [&funcionarios, d, nome]() -> QString { return funcionarios[static_cast<size_t>(linhaAtual(*d))][nome]; };
    };
    Band &det = r.detail();
    det.height = mm(6);
    det.addExpression(mmRect(0, 0.5, 11, 5), campo(cf::Codigo_do_funcionario));
    det.addExpression(mmRect(12, 0.5, 57, 5), campo(cf::Nome));
    det.addExpression(mmRect(70, 0.5, 34, 5), campo(cf::Cargo));
    det.addExpression(mmRect(105, 0.5, 16, 5), campo(cf::Horario_de));
    det.addExpression(mmRect(122, 0.5, 21, 5), [&funcionarios, d]() -> QString {
        const Registro &f = funcionarios[static_cast<size_t>(linhaAtual(*d))];
        return f[cf::Intervalo_de] + QStringLiteral(" a ") + f[cf::Intervalo_a];
    });
    det.addExpression(mmRect(144, 0.5, 13, 5), campo(cf::Horario_a));
    det.addExpression(mmRect(158, 0.5, 23, 5), campo(cf::Dia_de_repouso));
    det.addLine(mmRect(182, 5, 14, 0), 0.5);

    Band &rod = r.pageFooter();
    rod.height = mm(30);
    rod.addLabel(mmRect(0, 0, 40, 5), QStringLiteral("Observações:")).font = fonteFormulario(8);
    rod.addLabel(mmRect(0, 12, 90, 5),
                 empresa[cf::Municipio] + u'/' + empresa[cf::UF] + QStringLiteral(", ")
                     + comum::DataPrimeiroDiaMes(competencia))
        .font = fonteFormulario(9);
    rod.addLine(mmRect(100, 20, 96, 0));
    rod.addLabel(mmRect(100, 21, 96, 5), QStringLiteral("(Assinatura do Empregador ou Representante Legal)"),
                 Align::Center)
        .font = fonteFormulario(7);
    return rodar(r, std::move(dados));
}

// ---------------------------------------------------------------------------------------
// Ficha de registro

Document FichasRegistro(const Registro &empresa, const std::vector<Registro> &funcionarios, const QDateTime &agora)
{
    Report r;
    formatoCarta(r, QStringLiteral("Ficha de Registro de Empregados"), agora);
    std::vector<int> indices;
    for (int i = 0; i < static_cast<int>(funcionarios.size()); ++i)
        if (funcionarios[static_cast<size_t>(i)][cf::Situacao].trimmed() == QStringLiteral("01"))
            indices.push_back(i);
    auto dados = linhasPorIndice(indices);
    const MemoryDataSource *d = dados.get();
    const auto atual = [&funcionarios, d]() -> const Registro & {
        return funcionarios[static_cast<size_t>(linhaAtual(*d))];
    };
    Band &b = r.detail();
    b.height = mm(255);
    b.forceNewPage = true;
    b.addBox(mmRect(0, 0, 196, 254));
    b.addLabel(mmRect(0, 1, 196, 7), QStringLiteral("Ficha de Registro de Empregado"), Align::Center).font =
        fonteFormulario(13, true);
    b.addExpression(mmRect(160, 2, 34, 5), [atual]() -> QString { return QStringLiteral("Nr. ") + NumeroFicha(atual()); },
                    Align::Right);

    double y = 10;
    const auto secao = [&b, &y](const QString &titulo) {
        b.addLabel(mmRect(1, y, 194, 5), titulo).font = fonteFormulario(8, true);
        b.addLine(mmRect(0, y + 5, 196, 0), 0.5);
        y += 6;
    };
    // Pares rótulo/valor em colunas: cada linha da tabela é uma linha da ficha.
    using Par = std::pair<QString, std::function<QString()>>;
    const auto linha = [&b, &y](std::vector<Par> pares) {
        const double largura = 194.0 / static_cast<double>(pares.size());
        double x = 1;
        for (const Par &par : pares) {
            const QString rotulo = par.first;
            const auto fn = par.second;
            b.addExpression(mmRect(x, y, largura - 1, 4.5), [rotulo, fn]() -> QString {
                 const QString valor = fn();
                 return rotulo.isEmpty() ? valor : rotulo + u' ' + valor;
             }).font = fonteFormulario(7.5);
            x += largura;
        }
        y += 5;
    };
    const auto fe = [&empresa](const QString &c) { return [&empresa, c]() -> QString { return empresa[c]; }; };
    const auto ff = [atual](const QString &c) { return [atual, c]() -> QString { return atual()[c]; }; };
    const auto texto = [](const QString &t) { return [t]() -> QString { return t; }; };

    secao(QStringLiteral("IDENTIFICAÇÃO"));
    linha({{QStringLiteral("Empresa:"), fe(cf::Razao_Social)}, {QStringLiteral("Nome Fantasia:"), fe(cf::Nome_Fantasia)}});
    linha({{QString(), texto(IdentificacaoFicha(empresa))},
           {QStringLiteral("Endereço:"), [&empresa]() -> QString { return empresa[cf::Endereco] + QStringLiteral(", ") + empresa[cf::Numero]; }}});
    linha({{QStringLiteral("Bairro:"), fe(cf::Bairro)}, {QStringLiteral("Cep:"), fe(cf::Cep)},
           {QStringLiteral("Município:"), fe(cf::Municipio)}, {QStringLiteral("UF:"), fe(cf::UF)}});
    linha({{QStringLiteral("Cód. Município:"), fe(cf::RAIS_Cod_Municipio)}, {QStringLiteral("Atividade:"), fe(cf::CNAE7)}});
    b.addBox(mmRect(150, y, 44, 20));
    b.addLabel(mmRect(151, y + 0.5, 42, 4), QStringLiteral("Autenticação")).font = fonteFormulario(6);
    b.addBox(mmRect(1, y, 30, 36));
    b.addLabel(mmRect(2, y + 15, 28, 4), QStringLiteral("Foto"), Align::Center).font = fonteFormulario(7);
    b.addExpression(mmRect(34, y + 2, 110, 5),
                    [atual]() -> QString { return QStringLiteral("Código: ") + atual()[cf::Codigo_do_funcionario]; })
        .font = fonteFormulario(9);
    b.addExpression(mmRect(34, y + 8, 110, 5), [atual]() -> QString { return QStringLiteral("Nome: ") + atual()[cf::Nome]; }).font =
        fonteFormulario(9, true);
    y += 38;

    secao(QStringLiteral("DOCUMENTOS"));
    linha({{QStringLiteral("CPF:"), ff(cf::CPF)}, {QStringLiteral("RG:"), ff(cf::RG)},
           {QStringLiteral("Órgão Exp.:"), ff(cf::RGOrgExp)}, {QStringLiteral("Data:"), ff(cf::RGDt)}});
    linha({{QStringLiteral("CTPS:"), ff(cf::Carteira_Profissional)}, {QStringLiteral("Série:"), ff(cf::Serie_da_CTPS)},
           {QStringLiteral("Expedição:"), ff(cf::CtpsDtExp)}, {QStringLiteral("PIS/PASEP:"), ff(cf::PIS_PASEP)}});
    linha({{QStringLiteral("Cadastro PIS:"), ff(cf::PisDt)}, {QStringLiteral("Cadastro PASEP:"), ff(cf::PasepDt)},
           {QStringLiteral("Habilitação Prof.:"), ff(cf::HabilitProf)}});
    linha({{QStringLiteral("Conselho:"), ff(cf::NomeCR)}, {QStringLiteral("Registro:"), ff(cf::RegCR)},
           {QStringLiteral("Região:"), ff(cf::RegiaoCR)}});
    secao(QStringLiteral("DADOS PESSOAIS"));
    linha({{QStringLiteral("Mãe:"), ff(cf::NomeMae)}, {QStringLiteral("Pai:"), ff(cf::NomePai)}});
    linha({{QStringLiteral("Endereço:"), ff(cf::Endereco)}, {QStringLiteral("Bairro:"), ff(cf::Bairro)}});
    linha({{QStringLiteral("Cidade:"), ff(cf::Cidade)}, {QStringLiteral("Cep:"), ff(cf::Cep)}, {QStringLiteral("UF:"), ff(cf::UF)}});
    linha({{QStringLiteral("Nacionalidade:"), ff(cf::Nacionalidade_RAIS)}, {QStringLiteral("Naturalidade:"),
           [atual]() -> QString { return atual()[cf::MuncNasc] + u'/' + atual()[cf::UFMuncNasc]; }}});
    linha({{QStringLiteral("Instrução:"), ff(cf::Instrucao)}, {QStringLiteral("Estado Civil:"), ff(cf::Estado_Civil)},
           {QStringLiteral("Nascimento:"), ff(cf::Data_de_nascimento)},
           {QString(), [atual]() -> QString {
                return atual()[cf::Sexo_Masculino] == QStringLiteral("True") ? QStringLiteral("Sexo: M")
                                                                               : QStringLiteral("Sexo: F");
            }}});
    secao(QStringLiteral("ESTRANGEIRO"));
    linha({{QStringLiteral("Chegada:"), ff(cf::Estrang_DtChegada)}, {QStringLiteral("Validade Ident.:"), ff(cf::Estrang_VlddIdent)},
           {QStringLiteral("Tipo Visto:"), ff(cf::Estrang_TipoVisto)}, {QStringLiteral("Validade CTPS:"), ff(cf::Estrang_VlddCtps)}});
    secao(QStringLiteral("INFORMAÇÕES SOBRE O EMPREGO"));
    linha({{QStringLiteral("Admissão:"), ff(cf::Data_de_admissao)}, {QStringLiteral("Função:"), ff(cf::Funcao)},
           {QStringLiteral("Cargo:"), ff(cf::Cargo)}});
    linha({{QStringLiteral("Horário:"), [atual]() -> QString { return atual()[cf::Horario_de] + QStringLiteral(" a ") + atual()[cf::Horario_a]; }},
           {QStringLiteral("Intervalo:"), [atual]() -> QString { return atual()[cf::Intervalo_de] + QStringLiteral(" a ") + atual()[cf::Intervalo_a]; }},
           {QStringLiteral("Repouso:"), ff(cf::Dia_de_repouso)}, {QStringLiteral("DSR:"), ff(cf::DSR)}});
    linha({{QStringLiteral("Último exame:"), ff(cf::Ultimo_exame_realizado)}, {QStringLiteral("Setor:"), ff(cf::Setor)},
           {QStringLiteral("C. Custo:"), ff(cf::Centro_Custo)}, {QStringLiteral("CIPA:"), ff(cf::ParticipaCIPA)}});
    linha({{QStringLiteral("Salário Contratual:"), [atual]() -> QString { return SalarioImpresso(atual()[cf::Salario_Contratual]); }},
           {QStringLiteral("Horas semanais:"), ff(cf::Horas_semanais)}, {QStringLiteral("Horas mensais:"), ff(cf::Horas_mensais)}});
    linha({{QString(), [atual]() -> QString { return FormaRemuneracao(atual()[cf::Tipo_Salario]); }}});
    y += 10;
    linha({{QStringLiteral("Assinatura do Empregador:"), texto(QString())}, {QStringLiteral("Data:"), texto(QString())}});
    y += 6;
    linha({{QStringLiteral("Assinatura do Empregado:"), texto(QString())}, {QStringLiteral("Data:"), texto(QString())}});
    y += 6;
    linha({{QStringLiteral("Data de demissão:"), ff(cf::Data_de_demissao)}});
    return rodar(r, std::move(dados));
}

// ---------------------------------------------------------------------------------------
// Folha individual de ponto

Document FolhaIndividualPonto(const Registro &empresa, const std::vector<Registro> &funcionarios,
                              const QString &competencia, const QDateTime &agora)
{
    Report r;
    formatoCarta(r, QStringLiteral("Folha Individual de Ponto"), agora);
    std::vector<int> indices;
    for (int i = 0; i < static_cast<int>(funcionarios.size()); ++i)
        indices.push_back(i);
    auto dados = linhasPorIndice(indices);
    const MemoryDataSource *d = dados.get();
    const auto atual = [&funcionarios, d]() -> const Registro & {
        return funcionarios[static_cast<size_t>(linhaAtual(*d))];
    };
    const QString ano = comum::DataPrimeiroDiaMes(competencia).right(4);
    Band &b = r.detail();
    b.height = mm(255);
    b.forceNewPage = true;
    b.addLabel(mmRect(0, 0, 196, 7), QStringLiteral("FOLHA INDIVIDUAL DE PONTO"), Align::Center).font =
        fonteFormulario(13, true);
    b.addLabel(mmRect(0, 7, 196, 5), QStringLiteral("Portaria Ministerial nr. 3162 de 08/09/1982"), Align::Center).font =
        fonteFormulario(8);
    const QString linhasEmpresa[] = {
        QStringLiteral("Empresa ......: ") + empresa[cf::Razao_Social],
        QStringLiteral("CNPJ/CEI: ") + IdentificacaoQuadro(empresa),
        QStringLiteral("Endereço .....: ") + empresa[cf::Endereco] + QStringLiteral(", ") + empresa[cf::Numero],
        QStringLiteral("Cidade/UF: ") + empresa[cf::Municipio] + u'/' + empresa[cf::UF],
        QStringLiteral("CNAE ...........: ") + empresa[cf::CNAE7],
        QStringLiteral("Insc. Est. ......: ") + empresa[cf::Inscricao_Estadual]};
    for (int i = 0; i < 6; ++i)
        b.addLabel(mmRect(0, 14 + i * 4.5, 196, 4.5), linhasEmpresa[i]).font = fonteFormulario(8);
    const double yf = 42;
    b.addExpression(mmRect(0, yf, 150, 5), [atual]() -> QString {
        const Registro &f = atual();
        return f[cf::Codigo_do_funcionario] + QStringLiteral(" - ") + f[cf::Nome] + QStringLiteral("   ") + f[cf::Cargo]
               + QStringLiteral("   Horário: ") + f[cf::Horario_de] + QStringLiteral(" a ") + f[cf::Horario_a]
               + QStringLiteral("   Intervalo: ") + f[cf::Intervalo_de] + QStringLiteral(" a ") + f[cf::Intervalo_a]
               + QStringLiteral("   Repouso: ") + f[cf::Dia_de_repouso];
    }).font = fonteFormulario(8);
    b.addLabel(mmRect(155, yf, 41, 5), QStringLiteral("Comp.: ") + ano, Align::Right).font = fonteFormulario(8, true);

    // A grade dos dias, para preencher à mão.
    const double yg = 50, alturaLinha = 6;
    const std::pair<const char16_t *, double> colunas[] = {
        {u"DIA", 0},        {u"ENTRADA", 14}, {u"SAÍDA", 36},  {u"INTERVALO ENTRADA", 58}, {u"SAÍDA", 88},
        {u"HORA EXTRA ENTRADA", 110}, {u"SAÍDA", 140}, {u"NR. HORAS", 160}, {u"ASSINATURA", 178}};
    for (const auto &[rotulo, x] : colunas)
        b.addLabel(mmRect(x + 0.5, yg, 30, 5), QString::fromUtf16(rotulo)).font = fonteFormulario(6.5, true);
    const QStringList dias = RotulosDias(competencia);
    for (int i = 0; i <= 31; ++i)
        b.addLine(mmRect(0, yg + 5 + i * alturaLinha, 196, 0), 0.4);
    for (const auto &c : colunas)
        b.addLine(mmRect(c.second, yg, 0, 5 + 31 * alturaLinha), 0.4);
    b.addLine(mmRect(196, yg, 0, 5 + 31 * alturaLinha), 0.4);
    for (int i = 0; i < 31; ++i)
        b.addLabel(mmRect(1, yg + 5.5 + i * alturaLinha, 12, 5), dias.at(i)).font = fonteFormulario(8);
    b.addMemo(mmRect(0, yg + 8 + 31 * alturaLinha, 196, 8),
              QStringLiteral("Obs.: Substitui o Quadro de Horário de Trabalho, de acordo com o dispoto na Portaria "
                             "Ministerial nr. 3162 de 08/09/1982"))
        .font = fonteFormulario(7);
    return rodar(r, std::move(dados));
}

} // namespace folha::formularios
