// Os relatórios em volta do cadastro de funcionários.
#include "folha/funcionarios/relatoriosfuncionarios.h"

#include "common/tabelas/camposfolha.h"
#include "folha/verbas/padronizacao.h"
#include "platform/db/field.h"
#include "platform/db/table.h"
#include "platform/report/band.h"
#include "platform/report/report.h"

#include <QHash>

#include <map>

namespace folha::funcionarios {

namespace campos = folha::campos;
using namespace platform::report;
using platform::Status;
using platform::db::Table;
using verbas::Listagem;

namespace {

// Turns the company, CBO and self-employed tables into printable listings, and the typed form data
// into the ficha mestra document. The listing functions open their own cursor through
// abrirCopiaRel, copy the rows into a MemoryDataSource and attach it to a report inside the
// returned Listagem, so the caller's table keeps its position. Three of them leave the layout to
// verbas::MontarListagem, while DemonstrativoRetencaoAutonomos places its bands by hand.
// FichaMestra reads no table and returns a document that has already been run. The date and time
// come from the agora argument, not from the clock.
Status abrirCopiaRel(Table &copia, const Table &original)
{
    // The session was already given to the constructor, so the two names are what remains to be
    // set before open(). A filter or an order set on the original is not carried over, so the
    // listing reads the table unfiltered.
    copia.setDatabaseName(original.databaseName());
    copia.setTableName(original.tableName());
    return copia.open();
}

// Trimming makes a field holding nothing but spaces count as empty, which the isEmpty() tests on
// addresses and CNPJ depend on.
QString textoRel(Table &t, const QString &campo) { return t.field(campo).asString().trimmed(); }

// As duas relações de empresas para o controle do escritório saem com o mesmo título.
QString tituloRelacaoControle() { return QStringLiteral("Relação de Empresas p/ Controle do Processamento"); }

} // namespace

QString LinhaEnderecoEmpresaFolha(const QString &endereco, const QString &numero, const QString &complemento,
                                  const QString &bairro, const QString &municipio, const QString &uf,
                                  const QString &cep)
{
    // Complemento and bairro are left out of this test, so an address that has nothing but those
    // two also gives an empty line.
    if (endereco.isEmpty() && numero.isEmpty() && municipio.isEmpty() && uf.isEmpty() && cep.isEmpty())
        return {};
    // The comma, the slash and "Cep:" are fixed text, while complemento and bairro bring their own
    // separator. "Rua A", "10", no complemento, "Centro", "Santos", "SP", "11000-000" gives "Rua
    // A, 10 - Centro - Santos/SP - Cep: 11000-000".
    QString linha = endereco + QStringLiteral(", ") + numero;
    if (!complemento.isEmpty())
        linha += QStringLiteral(" - ") + complemento;
    if (!bairro.isEmpty())
        linha += QStringLiteral(" - ") + bairro;
    return linha + QStringLiteral(" - ") + municipio + u'/' + uf + QStringLiteral(" - Cep: ") + cep;
}

platform::Result<Listagem> RelacaoEmpresasControle(const Table &empresas, const QDateTime &agora)
{
    Table t(&empresas.session());
    if (Status s = abrirCopiaRel(t, empresas); !s)
        return s.error();
    // These names are the contract between three places: append() below supplies its values in
    // this same order, and the column definitions pick them up by name. A new column has to be
    // added to all three.
    auto dados = std::make_unique<MemoryDataSource>(
        QStringList{QStringLiteral("codigo"), QStringLiteral("razao"), QStringLiteral("atos")});
    // An empty table skips the loop and still yields a listing, with headings and no rows.
    for (Status s = t.first(); !t.eof() && !t.isEmpty(); s = t.next()) {
        if (!s)
            return s.error();
        // Cinco quadrinhos em branco para marcar à mão os atos do mês.
        dados->append({textoRel(t, campos::Codigo), textoRel(t, campos::Razao_Social),
                       QStringLiteral("[   ]  [   ]  [   ]  [   ]  [   ]")});
    }
    // The column widths add up to 186 (16 + 100 + 70), the same total as in the other two listings
    // built by MontarListagem. Widening one column means narrowing another.
    auto l = verbas::MontarListagem(tituloRelacaoControle(),
                                    QStringLiteral("Mês: _________________        Finalidade: ") + QString(40, u'_'),
                                    {{QStringLiteral("Código"), QStringLiteral("codigo"), 16},
                                     {QStringLiteral("Razão Social"), QStringLiteral("razao"), 100},
                                     {QStringLiteral("Atos"), QStringLiteral("atos"), 70}},
                                    std::move(dados), agora);
    verbas::DataEHoraNoCabecalho(l);
    return l;
}

platform::Result<Listagem> RelacaoCBO(const Table &cbo, const QDateTime &agora)
{
    // The office is looked up first because its razaoSocial becomes the second heading line; if
    // that fails, the CBO table is not opened.
    auto escritorio = verbas::EscritorioDaPasta(cbo);
    if (!escritorio)
        return escritorio.error();
    Table t(&cbo.session());
    if (Status s = abrirCopiaRel(t, cbo); !s)
        return s.error();
    auto dados = std::make_unique<MemoryDataSource>(QStringList{QStringLiteral("codigo"), QStringLiteral("ocupacao")});
    for (Status s = t.first(); !t.eof() && !t.isEmpty(); s = t.next()) {
        if (!s)
            return s.error();
        dados->append({textoRel(t, campos::CoCbo), textoRel(t, campos::NoCbo)});
    }
    auto l = verbas::MontarListagem(QStringLiteral("LISTAGEM DO NOVO CBO"), escritorio->razaoSocial,
                                    {{QStringLiteral("Código"), QStringLiteral("codigo"), 20},
                                     {QStringLiteral("Ocupação"), QStringLiteral("ocupacao"), 166}},
                                    std::move(dados), agora);
    verbas::DataEHoraNoCabecalho(l);
    return l;
}

platform::Result<Listagem> RelacaoEmpresasCNPJ(const Table &empresas, const QDateTime &agora)
{
    Table t(&empresas.session());
    if (Status s = abrirCopiaRel(t, empresas); !s)
        return s.error();
    // "endereco" and "ie" have no column of their own in the MontarListagem call. They are carried
    // here for the second line that is added to the detail band at the end.
    auto dados = std::make_unique<MemoryDataSource>(
        QStringList{QStringLiteral("codigo"), QStringLiteral("razao"), QStringLiteral("cnpj"),
                    QStringLiteral("telefone"), QStringLiteral("celular"), QStringLiteral("email"),
                    QStringLiteral("endereco"), QStringLiteral("ie")});
    for (Status s = t.first(); !t.eof() && !t.isEmpty(); s = t.next()) {
        if (!s)
            return s.error();
        const QString endereco = LinhaEnderecoEmpresaFolha(
            textoRel(t, campos::Endereco), textoRel(t, campos::Numero), textoRel(t, campos::Complemento),
            textoRel(t, campos::Bairro), textoRel(t, campos::Municipio), textoRel(t, campos::UF), textoRel(t, campos::Cep));
        // Sem CNPJ, a matrícula CEI.
        const QString cnpj = textoRel(t, campos::CGC_MF).trimmed();
        // The CEI takes the CNPJ's place in the same column, so the value order stays that of the
        // names above whichever document the company has.
        dados->append({textoRel(t, campos::Codigo), textoRel(t, campos::Razao_Social),
                       cnpj.isEmpty() ? textoRel(t, campos::CEI_INSS) : cnpj,
                       textoRel(t, campos::Telefone), textoRel(t, campos::Celular),
                       textoRel(t, campos::Correio_Eletronico), endereco, textoRel(t, campos::Inscricao_Estadual)});
    }
    auto l = verbas::MontarListagem(tituloRelacaoControle(), {},
                                    {{QStringLiteral("Cód."), QStringLiteral("codigo"), 10},
                                     {QStringLiteral("Razão Social/Endereço"), QStringLiteral("razao"), 80},
                                     {QStringLiteral("CNPJ/CEI/IE"), QStringLiteral("cnpj"), 30},
                                     {QStringLiteral("Telefone"), QStringLiteral("telefone"), 22},
                                     {QStringLiteral("Celular"), QStringLiteral("celular"), 22},
                                     {QStringLiteral("Email"), QStringLiteral("email"), 22}},
                                    std::move(dados), agora);
    verbas::DataEHoraNoCabecalho(l);
    // Duas linhas por empresa: razão social e endereço, CNPJ e inscrição estadual.
    Band &det = l.relatorio->detail();
    // The second line starts at 5 mm and its fields are 4.5 mm high, so the band needs 10 mm to
    // hold both lines.
    det.height = mm(10);
    // O endereço comprido quebra em mais linhas em vez de perder o município e o CEP.
    Element &endereco = det.addField(mmRect(10, 5, 79, 4.5), QStringLiteral("endereco"));
    // The two flags work together: wordWrap breaks the text at the field's width, and stretch lets
    // the field grow past 4.5 mm to show the extra lines.
    endereco.wordWrap = true;
    endereco.stretch = true;
    // The positions follow the column widths: the second column starts at 10 and the third at 10 +
    // 80 = 90, and 1 mm is taken off for a gap, giving 79 and 29. Changing those widths means
    // changing these rectangles too.
    det.addField(mmRect(90, 5, 29, 4.5), QStringLiteral("ie"));
    return l;
}

// Joins the two tables in memory: company names are loaded into a hash, the service rows of the
// month are collected in CPF order, and the report then groups them by that field.
platform::Result<Listagem> DemonstrativoRetencaoAutonomos(const Table &folhaServicos, const Table &empresas,
                                                           const QString &competencia, const QDateTime &agora)
{
    Table emp(&empresas.session());
    if (Status s = abrirCopiaRel(emp, empresas); !s)
        return s.error();
    QHash<QString, QString> nomes;
    for (Status s = emp.first(); !emp.eof() && !emp.isEmpty(); s = emp.next()) {
        if (!s)
            return s.error();
        // A repeated company code keeps the name read last. A code absent from this hash gives an
        // empty name further down, and the service row is still printed.
        nomes.insert(textoRel(emp, campos::Codigo), textoRel(emp, campos::Razao_Social));
    }
    Table fs(&folhaServicos.session());
    if (Status s = abrirCopiaRel(fs, folhaServicos); !s)
        return s.error();
    // The multimap sorts by CPF and keeps rows with equal CPF in reading order. That puts the rows
    // of one person side by side, as the group on "cpf" needs; rows without a CPF share the empty
    // key and come first.
    std::multimap<QString, std::vector<QVariant>> porCpf;
    for (Status s = fs.first(); !fs.eof() && !fs.isEmpty(); s = fs.next()) {
        if (!s)
            return s.error();
        // Plain text comparison after trimming both sides, so "01/2024" does not match "1/2024".
        if (textoRel(fs, campos::Competencia_SemAcento) != competencia.trimmed())
            continue;
        const QString empresa = textoRel(fs, campos::Codigo_da_empresa_SemAcento);
        // The ten values follow the order of the field names given to the data source below.
        // Amounts go in as raw field values and not as text, so that the money mask and the sums
        // have numbers to work on.
        porCpf.emplace(textoRel(fs, campos::CPF),
                       std::vector<QVariant>{textoRel(fs, campos::CPF), textoRel(fs, campos::Nome), competencia,
                                             empresa, nomes.value(empresa), fs.field(campos::Servicos).value(),
                                             fs.field(campos::Carne_I_N_S_S).value(), fs.field(campos::I_R_R_F).value(),
                                             fs.field(campos::Descontos_diversos).value(),
                                             fs.field(campos::Liquido_a_receber).value()});
    }
    auto dados = std::make_unique<MemoryDataSource>(
        QStringList{QStringLiteral("cpf"), QStringLiteral("nome"), QStringLiteral("competencia"),
                    QStringLiteral("empresa"), QStringLiteral("razao"), QStringLiteral("servicos"),
                    QStringLiteral("inss"), QStringLiteral("irrf"), QStringLiteral("descontos"),
                    QStringLiteral("liquido")});
    for (const auto &[cpf, linha] : porCpf)
        dados->append(linha);

    Listagem l;
    // The report keeps a bare pointer to the rows, so they are first stored in the Listagem, which
    // is returned together with the report and keeps them alive.
    l.dados = std::move(dados);
    l.relatorio = std::make_unique<Report>();
    Report &r = *l.relatorio;
    r.title = QStringLiteral("DEMONSTRATIVO DE RETENÇÃO DE INSS DE AUTÔNOMO");
    r.data = l.dados.get();
    r.setNow(agora);
    Band &cab = r.pageHeader();
    cab.height = mm(14);
    auto &titulo = cab.addLabel(mmRect(0, 0, 190, 6), r.title, Align::Center);
    titulo.font = defaultFont(11);
    titulo.font.setBold(true);
    cab.addSystem(mmRect(0, 7, 95, 5), SystemField::DateTime);
    cab.addSystem(mmRect(95, 7, 95, 5), SystemField::PageNumber, QStringLiteral("Página: "), Align::Right);

    const QString dinheiro = QStringLiteral("#,##0.00");
    // One table drives the headings, the detail fields and the totals, which keeps the three
    // aligned. Positions are in mm and each column starts where the one before ends: 85 + 21 =
    // 106, and so on up to 169 + 21 = 190, the full width used here. The drawing code takes 1 mm
    // off each width as a gap.
    const struct {
        const char16_t *titulo, *campo;
        double x, w;
    } colunas[] = {{u"SERVIÇOS", u"servicos", 85, 21}, {u"INSS", u"inss", 106, 21}, {u"IRRF", u"irrf", 127, 21},
                   {u"Desc.", u"descontos", 148, 21},  {u"Líquido", u"liquido", 169, 21}};
    // Cada autônomo (CPF) em página própria.
    Group &g = r.addGroup(QStringLiteral("cpf"));
    g.newPage = true;
    // Repeats the name and the column headings when one person's rows run on to another page.
    g.repeatHeader = true;
    g.header.height = mm(17);
    g.header.addLabel(mmRect(0, 1, 12, 5), QStringLiteral("CPF:"));
    g.header.addField(mmRect(12, 1, 50, 5), QStringLiteral("cpf"));
    g.header.addLabel(mmRect(62, 1, 14, 5), QStringLiteral("NOME:"));
    g.header.addField(mmRect(76, 1, 70, 5), QStringLiteral("nome"));
    g.header.addLabel(mmRect(146, 1, 26, 5), QStringLiteral("COMPETÊNCIA:"));
    g.header.addField(mmRect(172, 1, 18, 5), QStringLiteral("competencia"));
    g.header.addLabel(mmRect(0, 8, 12, 5), QStringLiteral("CÓD."));
    g.header.addLabel(mmRect(12, 8, 72, 5), QStringLiteral("NOME/RAZÃO SOCIAL"));
    for (const auto &c : colunas)
        g.header.addLabel(mmRect(c.x, 8, c.w - 1, 5), QString::fromUtf16(c.titulo), Align::Right);
    g.header.addLine(mmRect(0, 14, 190, 0));

    Band &det = r.detail();
    det.height = mm(5);
    // The offsets 0 and 12 match the "CÓD." and "NOME/RAZÃO SOCIAL" labels in the group header.
    det.addField(mmRect(0, 0, 12, 5), QStringLiteral("empresa"));
    det.addField(mmRect(12, 0, 72, 5), QStringLiteral("razao"));
    for (const auto &c : colunas)
        det.addField(mmRect(c.x, 0, c.w - 1, 5), QString::fromUtf16(c.campo), dinheiro, Align::Right);

    g.footer.height = mm(14);
    // The rule spans the money columns, from 85 to 85 + 105 = 190.
    g.footer.addLine(mmRect(85, 0.5, 105, 0));
    g.footer.addLabel(mmRect(60, 1, 24, 5), QStringLiteral("TOTAIS:"), Align::Right);
    for (const auto &c : colunas)
        g.footer.addSum(mmRect(c.x, 1, c.w - 1, 5), QString::fromUtf16(c.campo), dinheiro);
    g.footer.addLabel(mmRect(0, 8, 190, 5), QStringLiteral("Atenção: observar o limite de contribuição fixado pelo Inss"));
    return l;
}

QString NomeMes(int mes)
{
    static const char16_t *const nomes[] = {u"Janeiro", u"Fevereiro", u"Março",    u"Abril",
                                            u"Maio",    u"Junho",     u"Julho",    u"Agosto",
                                            u"Setembro", u"Outubro",  u"Novembro", u"Dezembro"};
    // The range is tested before the array is indexed: 1 gives nomes[0], "Janeiro", 12 gives
    // nomes[11], "Dezembro", and 0 or 13 gives an empty string.
    return mes >= 1 && mes <= 12 ? QString::fromUtf16(nomes[mes - 1]) : QString();
}

// Draws the whole sheet in one detail band, without a data source. The texts are printed as they
// arrive, so an empty field leaves a gap in the sentence. The report is local, so it is run here
// and the finished document is what leaves the function.
Document FichaMestra(const DadosFichaMestra &d, const QDateTime &agora)
{
    Report r;
    r.title = QStringLiteral("FICHA MESTRA");
    r.setNow(agora);
    // The full-width elements below are 170 mm wide, a width that goes with these side margins.
    r.page.leftMm = r.page.rightMm = 20;
    Band &b = r.detail();
    b.height = mm(250);
    QFont titulo = defaultFont(14);
    titulo.setBold(true);
    b.addLabel(mmRect(0, 0, 170, 8), QStringLiteral("REGISTRO DE EMPREGADOS"), Align::Center).font = titulo;
    b.addLabel(mmRect(0, 10, 170, 8), QStringLiteral("FICHA MESTRA"), Align::Center).font = titulo;
    b.addLabel(mmRect(120, 22, 50, 6), QStringLiteral("FICHA Nr.: ") + d.fichaNumero, Align::Right);
    b.addBox(mmRect(120, 30, 50, 30));
    b.addLabel(mmRect(120, 31, 50, 5), QStringLiteral("Autenticação"), Align::Center);
    QFont termo = defaultFont(12);
    termo.setBold(true);
    b.addLabel(mmRect(0, 66, 170, 7), QStringLiteral("TERMO DE ABERTURA"), Align::Center).font = termo;
    // A filled livroAnterior wins and the two fichasAnteriores values are then ignored: "12" gives
    // "o livro anterior nº 12". The QString() around both branches gives the conditional a single
    // type.
    const QString anteriores =
        d.livroAnterior.isEmpty()
            ? QString(QStringLiteral("as fichas mestras anteriores de nº ") + d.fichasAnterioresDe
                      + QStringLiteral(" a nº ") + d.fichasAnterioresA)
            : QString(QStringLiteral("o livro anterior nº ") + d.livroAnterior);
    const QString texto =
        QString() + QStringLiteral("Contém este grupo de fichas, numeradas de nº ") + d.fichaInicial + QStringLiteral(" (")
        + d.fichaInicialExtenso + QStringLiteral(") a nº ") + d.fichaFinal + QStringLiteral(" (") + d.fichaFinalExtenso
        + QStringLiteral("), que servirão para o Registro de Empregados da empresa ") + d.razaoSocial
        + QStringLiteral(", estabelecida à ") + d.endereco + QStringLiteral(", nº ") + d.numero
        + QStringLiteral(", que se dedica ao negócio de ") + d.negocio + QStringLiteral(", inscrita no INSS sob nº ")
        + d.inscricaoINSS
        + QStringLiteral(", em cumprimento ao disposto nos artigos 41 e 42 da CLT, declarando, outrossim, na "
                         "oportunidade como prova de continuidade, que ")
        + anteriores + QStringLiteral(" foi(ram) encerrado(s).");
    // A memo, since the text runs over several lines. It has from 78 to 138 mm, which ends before
    // the date line at 150.
    auto &corpo = b.addMemo(mmRect(0, 78, 170, 60), texto);
    corpo.font = defaultFont(11);
    b.addLabel(mmRect(0, 150, 170, 6), d.cidade + QStringLiteral(", ") + d.dia + QStringLiteral(" de ") + d.mes
                                           + QStringLiteral(" de ") + d.ano + u'.',
               Align::Center)
        .font = defaultFont(11);
    // Centred in the 170 mm width: (170 - 80) / 2 = 45.
    b.addLine(mmRect(45, 185, 80, 0));
    b.addLabel(mmRect(0, 186, 170, 5), QStringLiteral("assinatura do empregador"), Align::Center);
    return r.run();
}

} // namespace folha::funcionarios
