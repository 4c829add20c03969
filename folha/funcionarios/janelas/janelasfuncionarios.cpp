// As janelas dos funcionários.
#include "folha/funcionarios/janelas/janelasfuncionarios.h"

#include "common/regras/facilitadigitacao.h"
#include "common/tabelas/camposfolha.h"
#include "folha/cadastros/janelas/codigoregistro.h"
#include "folha/cadastros/regrasempresafolha.h"
#include "folha/dados/tdm1.h"
#include "folha/dados/tdm2.h"
#include "folha/funcionarios/pesquisafuncionario.h"
#include "folha/funcionarios/reajustesalarial.h"
#include "folha/funcionarios/regrasfuncionarios.h"
#include "folha/funcionarios/relatoriosfuncionarios.h"
#include "folha/shell/competencia.h"
#include "folha/verbas/padronizacao.h"
#include "platform/db/errors.h"
#include "platform/db/field.h"
#include "platform/db/table.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/settings/paths.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/servicehooks.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace folha::janelas {

namespace campos = folha::campos;
using platform::Status;
using platform::db::DatasetChange;
using platform::db::DatasetState;
using platform::db::FieldKind;
using platform::ui::DbCheckBox;
using platform::ui::DbComboBox;
using platform::ui::DbCurrencyEdit;
using platform::ui::DbDateEdit;
using platform::ui::DbGrid;
using platform::ui::DbLineEdit;

namespace {

/// As listas dos campos codificados: cada linha começa com o código que o campo guarda.
const std::map<QString, QStringList> &listasFuncionario()
{
    // Built on the first call and shared from then on. The map key is the field name; having an
    // entry here is what makes criarControle build a combo for the field and montarPaginas put a
    // description beside it. The separator " - " inside each line is part of the format, since
    // descricaoDoCodigo splits on it, so a new line must keep it.
    static const std::map<QString, QStringList> listas = {
        {campos::Situacao,
         {QStringLiteral("01 -  Ativo"), QStringLiteral("02 -  Inativo"), QStringLiteral("03 -  Serviço Militar"),
          QStringLiteral("04 -  Acidente Trabalho"), QStringLiteral("05 -  Maternidade"),
          QStringLiteral("06 -  Tratamento Saúde"), QStringLiteral("07 -  Férias"), QStringLiteral("20 -  Outros")}},
        {campos::Estado_Civil,
         {QStringLiteral("1 - Casado"), QStringLiteral("2 - Solteiro"), QStringLiteral("3 - Divorciado"),
          QStringLiteral("4 - Viúvo"), QStringLiteral("9 - Outros")}},
        {campos::Tipo_Salario,
         {QStringLiteral("1 - Mensal"), QStringLiteral("2 - Horista"), QStringLiteral("3 - Comissionista"),
          QStringLiteral("4 - Aulista"), QStringLiteral("5 - Diário")}},
        {campos::Tipo_Pagamento,
         {QStringLiteral("1 - Mensal"), QStringLiteral("2 - Quinzenal"), QStringLiteral("3 - Semanal"),
          QStringLiteral("4 - Diário"), QStringLiteral("5 - Horário"), QStringLiteral("6 - Tarefa"),
          QStringLiteral("7 - Outros")}},
        {campos::Tipo_FGTS,
         {QStringLiteral("00 - Estagiário (usar somente para informação no MANAD/SINCO)"), QStringLiteral("01 - Empregado"),
          QStringLiteral("02 - Trabalhador avulso"),
          QStringLiteral("03 - Trabalhador não vinculado ao RGPS, mas com direito ao FGTS"),
          QStringLiteral("04 - Empregado sob contrato de trabalho por prazo determinado (Lei 9.601/98)"),
          QStringLiteral("05 - Contribuinte individual - Diretor não empregado com FGTS"),
          QStringLiteral("06 - Empregado Doméstico"), QStringLiteral("07 - Menor aprendiz"),
          QStringLiteral("11 - Contribuinte Individual - Diretor não empregado e demais empresários sem FGTS"),
          QStringLiteral("12 - Demais Agentes Públicos"), QStringLiteral("13 - Contribuinte individual"),
          QStringLiteral("19 - Agente Político"),
          QStringLiteral("20 - Servidor Público ocupante de cargo em comissão ou temporário"),
          QStringLiteral("21 - Servidor Público titular de cargo efetivo"), QStringLiteral("26 - Dirigente sindical")}},
        {campos::Causa_Dem_RAIS,
         {QStringLiteral("10 - Por iniciativa do empregador Com Justa Causa"),
          QStringLiteral("11 - Por iniciativa do empregador Sem Justa Causa"),
          QStringLiteral("12 - Término do contrato de trabalho"),
          QStringLiteral("20 - Por iniciativa do empregado Com Justa Causa"),
          QStringLiteral("21 - Por iniciativa do empregado Sem Justa Causa"),
          QStringLiteral("30 - Transferência do empregado com ônus (mesma empresa)"),
          QStringLiteral("31 - Transferência do empregado sem ônus (mesma empresa)"),
          QStringLiteral("40 - Mudança de regime trabalhista"), QStringLiteral("50 - Reforma de militar para a reserva"),
          QStringLiteral("60 - Falecimento"), QStringLiteral("71 - Aposentado por tempo de serviço - com rescisão"),
          QStringLiteral("72 - Aposentado por idade"), QStringLiteral("73 - Aposentado por invalidez (Acidente de trabalho)"),
          QStringLiteral("74 - Aposentado por invalidez (Auxílio-doença)"), QStringLiteral("75 - Aposentadoria compulsória"),
          QStringLiteral("90 - Outros casos não previstos")}},
        {campos::CAGEDTipoMovimentacao,
         {QStringLiteral("10 - Primeiro Emprego"), QStringLiteral("20 - Reemprego"),
          QStringLiteral("25 - Contrato por prazo determinado"), QStringLiteral("70 - Transf. de Entrada"),
          QStringLiteral("35 - Reintegração"), QStringLiteral("31 - Dispensa Sem Justa Causa"),
          QStringLiteral("32 - Dispensa Com Justa Causa"), QStringLiteral("40 - A pedido"),
          QStringLiteral("50 - Aposentadoria"), QStringLiteral("60 - Morte"), QStringLiteral("80 - Transf. de Saída"),
          QStringLiteral("45 - Término de Contrato")}},
        {campos::OcorrenciaFgts,
         {QStringLiteral("01 - Não exposição a agente nocivo"),
          QStringLiteral("02 - Exposição (aposentadoria especial aos 15 anos de serviço)"),
          QStringLiteral("03 - Exposição (aposentadoria especial aos 20 anos de serviço)"),
          QStringLiteral("04 - Exposição (aposentadoria especial aos 25 anos de serviço)"),
          QStringLiteral("05 - Não exposição a agente nocivo (mais de um vínculo)"),
          QStringLiteral("06 - Exposição (15 anos, mais de um vínculo)"),
          QStringLiteral("07 - Exposição (20 anos, mais de um vínculo)"),
          QStringLiteral("08 - Exposição (25 anos, mais de um vínculo)")}},
        {campos::TipoDeficiencia,
         {QStringLiteral("0 - Não é deficiente"), QStringLiteral("1 - Física"), QStringLiteral("2 - Auditiva"),
          QStringLiteral("3 - Visual"), QStringLiteral("4 - Mental"), QStringLiteral("5 - Múltipla"),
          QStringLiteral("6 - Reabilitado")}},
        {campos::Instrucao,
         {QStringLiteral("1 - Analfabeto"), QStringLiteral("2 - Até a 4a. série incompleta do ensino fundamental"),
          QStringLiteral("3 - 4a. série completa do ensino fundamental"),
          QStringLiteral("4 - Da 5a. a 8a. série do ensino fundamental"), QStringLiteral("5 - Ensino fundamental completo"),
          QStringLiteral("6 - Ensino médio incompleto"), QStringLiteral("7 - Ensino médio completo"),
          QStringLiteral("8 - Educação superior incompleto"), QStringLiteral("9 - Educação superior completo"),
          QStringLiteral("A - Mestrado"), QStringLiteral("B - Doutorado")}},
        {campos::RacaCor,
         {QStringLiteral("0 - Indígena"), QStringLiteral("2 - Branca"), QStringLiteral("4 - Preta"),
          QStringLiteral("6 - Amarela"), QStringLiteral("8 - Parda")}},
        {campos::AvisoIndenizado, {QStringLiteral("1 - Sim"), QStringLiteral("2 - Não")}},
        {campos::DeficienteFisico, {QStringLiteral("1 - Sim"), QStringLiteral("2 - Não")}},
        {campos::TipoAcertoCaged, {QStringLiteral("1 - Sim"), QStringLiteral("2 - Não")}},
    };
    // The reference points to one static map, so an iterator from find in one call can be compared
    // with end from another call. criarControle and montarPaginas rely on that; returning the map
    // by value would break the comparison in montarPaginas, which calls this function twice.
    return listas;
}

/// Os códigos de movimentação do FGTS dos afastamentos.
QStringList codigosMovimentacaoFgts()
{
    // The literals are UTF-16, so the accents do not depend on the source encoding, and they are
    // turned into QString one by one. The list keeps the order written here, which is the order
    // the user sees in the combo of montarEditoresAfastamento.
    QStringList l;
    for (const char16_t *c :
         {u"H - Rescisão com justa causa por iniciativa do empregador", u"I1 - Rescisão sem justa causa por iniciativa do empregador",
          u"I2 - Rescisão por culpa recíproca ou força maior", u"I3 - Rescisão por término do contrato a termo",
          u"I4 - Rescisão sem justa causa do empregado doméstico", u"J - Rescisão por iniciativa do empregado",
          u"K - Rescisão a pedido do empregado ou por justa causa, não optante com menos de um ano",
          u"L - Outros motivos de rescisão", u"M - Mudança de regime estatutário",
          u"N1 - Transferência para outro estabelecimento da mesma empresa",
          u"N2 - Transferência para outra empresa que assumiu os encargos trabalhistas",
          u"N3 - Empregado proveniente de transferência", u"O1 - Afastamento por acidente de trabalho por mais de 15 dias",
          u"O2 - Novo afastamento pelo mesmo acidente de trabalho",
          u"O3 - Afastamento por acidente de trabalho por 15 dias ou menos",
          u"P1 - Afastamento por doença por mais de 15 dias", u"P2 - Novo afastamento pela mesma doença em 60 dias",
          u"P3 - Afastamento por doença por 15 dias ou menos", u"Q1 - Licença maternidade (120 dias)",
          u"Q2 - Prorrogação da licença maternidade", u"Q3 - Aborto não criminoso",
          u"Q4 - Licença por adoção de criança até um ano (120 dias)",
          u"Q5 - Licença por adoção de criança de um a quatro anos (60 dias)",
          u"Q6 - Licença por adoção de criança de quatro a oito anos (30 dias)", u"R - Serviço militar",
          u"S2 - Falecimento", u"S3 - Falecimento por acidente de trabalho",
          u"U1 - Aposentadoria por tempo de contribuição ou idade sem continuidade do vínculo",
          u"U3 - Aposentadoria por invalidez", u"W - Mandato sindical", u"X - Licença sem vencimentos",
          u"Y - Outros afastamentos temporários", u"Z1 - Retorno de licença maternidade",
          u"Z2 - Retorno de acidente de trabalho", u"Z3 - Retorno de novo afastamento pelo mesmo acidente",
          u"Z4 - Retorno do serviço militar", u"Z5 - Outros retornos",
          u"Z6 - Retorno de acidente de trabalho de 15 dias ou menos"})
        l << QString::fromUtf16(c);
    return l;
}

/// Uma coluna de data das grades: o texto digitado na célula passa pelo auxílio da
/// barra letra por letra, como nos campos de data ("15042020" vira "15/04/2020").
platform::ui::DatasetModel::Column colunaData(const QString &campo, const QString &titulo = {})
{
    platform::ui::DatasetModel::Column c(campo, titulo);
    // The whole cell text arrives at once, while the slash helper works on text as it is being
    // typed. The loop therefore replays the typing: each round adds one character, gives the
    // helper the text with the caret at its end, and carries the result into the next round, so a
    // slash already inserted counts towards the position of the following digits.
    c.accept = [](const QString &digitado) -> platform::Result<QString> {
        QString texto;
        for (const QChar letra : digitado) {
            texto += letra;
            texto = comum::BarraDaDataNoCampo(texto, static_cast<int>(texto.size())).first;
        }
        return texto;
    };
    return c;
}

/// Uma marca (campo lógico) mostrada numa grade como "Sim" ou "Não".
QString marcaSimNao(const QString &texto)
{
    // The comparison is with the exact texts "True" and "False". Other text, such as the empty
    // text of a field with no value, comes back unchanged, so a blank mark stays blank in the grid
    // instead of turning into "Não".
    return texto == u"True" ? QStringLiteral("Sim") : texto == u"False" ? QStringLiteral("Não") : texto;
}

/// As colunas de uma grade dos afastamentos, nos campos e na ordem pedidos, com os
/// títulos que o usuário lê.
QList<platform::ui::DatasetModel::Column> colunasAfastamentos(std::initializer_list<common::tabelas::NomeCampo> ordem)
{
    // Titles are kept once here because two grids, in the leave window and on the history page,
    // show these fields in different orders. A field requested without a title in this table
    // yields no column at all, so a new field has to be added here first.
    static const std::pair<common::tabelas::NomeCampo, const char16_t *> titulos[] = {
        {campos::CodMovFgts, u"Cód. Mov. Fgts"},
        {campos::IndicativoRecFgts, u"Indicativo Rec. Fgts"},
        {campos::AfastamentoDe, u"Afastamento De"},
        {campos::AfastamentoA, u"Afastamento Até"},
        {campos::SalarioMaternidadeDe, u"Sal. Matern. De"},
        {campos::SalarioMaternidadeA, u"Sal. Matern. Até"},
        {campos::Observacao, u"Observação"}};
    QList<platform::ui::DatasetModel::Column> colunas;
    // The outer loop follows the requested order and the inner one looks up the title, so the
    // result keeps the caller's order and not the order of the table. montarPaginas depends on it
    // when it sets the format of the column at position 1.
    for (const common::tabelas::NomeCampo &campo : ordem)
        for (const auto &[c, titulo] : titulos)
            if (c == campo)
                colunas.append({campo, QString::fromUtf16(titulo)});
    return colunas;
}

/// Os controles de um afastamento, no quadro " Movimentação ": o código de
/// movimentação do FGTS, o indicativo de recolhimento da GRRF e os dois períodos, cada
/// um no seu quadro com "De" e "A". Os controles vêm na ordem do Tab, com os seus campos.
struct EditoresAfastamento {
    // Belongs to the widget passed as owner, through Qt's parent chain. The struct only carries
    // the pointer so that the caller can place the box in its own layout.
    QGroupBox *quadro = nullptr;
    // Plain pointers to widgets owned by the box, each paired with its field name. montarPaginas
    // appends them to m_controlesHistoricos so that they can be found by field later; a caller
    // that needs no such lookup may drop the vector.
    std::vector<std::pair<QString, QWidget *>> controles;
};

// Shared by the leave window and the history page of the employee form, so a change here shows in
// both. The controls are bound to the given data source and read and write its current row;
// nothing here posts the record.
EditoresAfastamento montarEditoresAfastamento(platform::ui::DataSource &fonte, QWidget *dono)
{
    EditoresAfastamento e;
    e.quadro = new QGroupBox(QStringLiteral(" Movimentação "), dono);
    auto *fm = new QFormLayout(e.quadro);
    auto *codigo = new DbComboBox(e.quadro);
    // Editable, so that a code can be typed directly instead of being picked from the long list.
    codigo->setEditable(true);
    codigo->addItems(codigosMovimentacaoFgts());
    codigo->bind(&fonte, campos::CodMovFgts);
    auto *indicativo = new DbCheckBox(QStringLiteral("Indicativo de recolhimento GRRF"), e.quadro);
    indicativo->bind(&fonte, campos::IndicativoRecFgts);
    fm->addRow(QStringLiteral("Código de movimentação"), codigo);
    fm->addRow(QString(), indicativo);
    // The code and the mark go in first because the lambda below appends the date controls to the
    // same vector. The final order is code, mark, leave from, leave to, maternity from, maternity
    // to.
    e.controles = {{campos::CodMovFgts, codigo}, {campos::IndicativoRecFgts, indicativo}};
    // Builds one box with its two dates and also appends them to e.controles. It captures e by
    // reference, so it must run while this function is still active, and after e.quadro exists,
    // since that box is the parent of what it creates.
    const auto periodo = [&e, &fonte](const QString &titulo, common::tabelas::NomeCampo de,
                                      common::tabelas::NomeCampo a) {
        auto *quadro = new QGroupBox(titulo, e.quadro);
        auto *fq = new QFormLayout(quadro);
        for (const auto &[rotulo, campo] : {std::pair{u"De", de}, std::pair{u"A", a}}) {
            auto *d = new DbDateEdit(quadro);
            // The aid puts in the slashes during typing and the pivot settles the century of a
            // year typed with two digits. Both are set before the control is bound, and
            // criarControle uses the same pair, so dates behave alike in the editors and on the
            // other pages.
            d->setTypingAid(comum::BarraDaDataNoCampo);
            d->setShortYearPivot(shell::kPivoAnoCurto);
            d->bind(&fonte, campo);
            fq->addRow(QString::fromUtf16(rotulo), d);
            e.controles.emplace_back(campo, d);
        }
        return quadro;
    };
    auto *periodos = new QHBoxLayout;
    // The two periods are built in separate statements so that the side effect on e.controles has
    // a fixed order. Had both calls been arguments of one function call, C++ would not settle
    // which ran first, and the controls could change places.
    periodos->addWidget(periodo(QStringLiteral(" Outros Afastamentos "), campos::AfastamentoDe, campos::AfastamentoA));
    periodos->addWidget(periodo(QStringLiteral(" Afastamento por Licença Maternidade "), campos::SalarioMaternidadeDe,
                                campos::SalarioMaternidadeA));
    fm->addRow(periodos);
    return e;
}

/// O rótulo de cada campo do cadastro, como o usuário o lê.
const std::map<QString, QString> &rotulosFuncionario()
{
    // The lambda runs once, on the first call, and turns the compact list into a map that the
    // later calls reuse. Keeping the source as an array of pairs lets it stay grouped by page,
    // while the map gives the lookup by field name.
    static const std::map<QString, QString> rotulos = [] {
        const std::pair<common::tabelas::NomeCampo, const char16_t *> lista[] = {
            // 1: identificação e dados para o cálculo.
            {campos::Codigo_do_funcionario, u"Código"}, {campos::Nome, u"Nome"},
            {campos::Data_de_admissao, u"Admissão"}, {campos::Salario_Contratual, u"Salário Contratual"},
            {campos::Salario_Base, u"Salário Base Inicial"}, {campos::Situacao, u"Situação"},
            {campos::Tipo_Salario, u"Tipo Salário"}, {campos::Tipo_Pagamento, u"Tipo Pagamento"},
            {campos::Horas_semanais, u"Horas Semanais"}, {campos::Horas_mensais, u"Horas Mensais"},
            {campos::Horas_diarias, u"Horas Diárias"}, {campos::Fim_de_contrato_a_prazo, u"Fim do Contrato a Prazo"},
            {campos::Contrato_de_Experiencia, u"Contrato de Experiência"}, {campos::Data_de_nascimento, u"Nascimento"},
            {campos::Data_de_demissao, u"Demissão"}, {campos::Setor, u"Setor"}, {campos::Centro_Custo, u"Centro de Custo"},
            {campos::Numero_de_dependentes, u"Dependentes IRRF"}, {campos::Cota_Salario_Familia, u"Cotas Salário Família"},
            {campos::Sexo_Masculino, u"Sexo Masculino"}, {campos::Sexo_Feminino, u"Sexo Feminino"}, {campos::SAT, u"SAT %"},
            {campos::CodTomador, u"Tomador (F2)"}, {campos::Horario_de, u"Horário de Trabalho - De"},
            {campos::Horario_a, u"Horário de Trabalho - Até"}, {campos::Intervalo_de, u"Intervalo - De"},
            {campos::Intervalo_a, u"Intervalo - Até"}, {campos::Dia_de_repouso, u"Dia de Repouso"},
            {campos::Endereco, u"Endereço"}, {campos::Bairro, u"Bairro"}, {campos::Cidade, u"Cidade"}, {campos::Cep, u"CEP"},
            {campos::UF, u"UF"}, {campos::Mes_Contrib_Sindical, u"Mês Contrib. Sindical"},
            {campos::Conta_Corrente, u"Conta Corrente"}, {campos::Ultimo_exame_realizado, u"Último Exame Realizado"},
            {campos::Estado_Civil, u"Estado Civil"}, {campos::Numero_Registro, u"Nº Registro"}, {campos::Cargo, u"Cargo"},
            {campos::Carteira_Profissional, u"Carteira Profissional"}, {campos::Serie_da_CTPS, u"Série da CTPS"},
            {campos::UF_da_CTPS, u"UF da CTPS"}, {campos::CtpsDtExp, u"Expedição da CTPS"}, {campos::NomePai, u"Nome do Pai"},
            {campos::NomeMae, u"Nome da Mãe"}, {campos::Pensionista, u"Pensionista"}, {campos::Tlfn, u"Telefone"},
            {campos::Cmpl, u"Complemento"}, {campos::Funcao, u"Função"},
            {campos::Data_inicial_Aviso_Previo, u"Aviso Prévio - Início"},
            {campos::Data_final_Aviso_Previo, u"Aviso Prévio - Término"},
            // As reduções e o indenizado ficam no quadro " Aviso Prévio  (Se tiver) ".
            {campos::Aviso_Previo_reduz_2_hs, u"Diariamente de 2 horas"},
            {campos::Aviso_Previo_reduz_7_dias, u"No final do período de 7 dias"},
            {campos::AvisoIndenizado, u"Indenizado?"},
            // 2: documentos.
            {campos::MuncNasc, u"Município de Nascimento"}, {campos::UFMuncNasc, u"UF de Nascimento"}, {campos::RG, u"RG"},
            {campos::RGOrgExp, u"Órgão Expedidor do RG"}, {campos::RGUFOrgExp, u"UF do Órgão Expedidor"},
            {campos::RGDt, u"Expedição do RG"}, {campos::TituloEleitor, u"Título de Eleitor"},
            {campos::TituloEleitorDV, u"Dígito do Título"}, {campos::Email, u"E-mail"},
            {campos::CertReserv, u"Certificado de Reservista"}, {campos::CertReservCateg, u"Categoria do Certificado"},
            {campos::CNH, u"Carteira de Habilitação"}, {campos::CNHCateg, u"Categoria da Habilitação"}, {campos::CPF, u"CPF"},
            {campos::PIS_PASEP, u"PIS/PASEP"}, {campos::DSR, u"DSR"}, {campos::ParticipaCIPA, u"Participa da CIPA"},
            {campos::PisDt, u"Cadastro no PIS"}, {campos::PasepDt, u"Cadastro no PASEP"},
            {campos::HabilitProf, u"Habilitação Profissional"}, {campos::NomeCR, u"Conselho Regional"},
            {campos::SiglaCR, u"Sigla do Conselho"}, {campos::RegCR, u"Registro no Conselho"},
            {campos::RegiaoCR, u"Região do Conselho"}, {campos::Estrang_DtChegada, u"Estrangeiro: Chegada ao Brasil"},
            {campos::Estrang_TipoVisto, u"Estrangeiro: Tipo de Visto"},
            {campos::Estrang_VlddIdent, u"Estrangeiro: Validade da Identidade"},
            {campos::Estrang_VlddCtps, u"Estrangeiro: Validade da CTPS"},
            {campos::CodgFichaFunc, u"Código da Ficha de Registro"},
            // 3: SEFIP, FGTS e seguro-desemprego.
            {campos::OcorrenciaFgts, u"Ocorrência"}, {campos::Tipo_FGTS, u"Categoria"},
            {campos::Optante_pelo_FGTS, u"Optante pelo FGTS"}, {campos::Data_da_opcao, u"Data da Opção"},
            {campos::Conta_FGTS, u"Conta FGTS"}, {campos::NomeCompleto, u"Nome Completo (para exportação para Sefip)"},
            {campos::MesAntePenSal, u"Mês do Antepenúltimo Salário"}, {campos::VlrAntePenSal, u"Antepenúltimo Salário"},
            {campos::MesPenSal, u"Mês do Penúltimo Salário"}, {campos::VlrPenSal, u"Penúltimo Salário"},
            {campos::MesUltmSal, u"Mês do Último Salário"}, {campos::VlrUltmSal, u"Último Salário"},
            {campos::SomaTresUltmSal, u"Soma dos Três Últimos Salários"},
            {campos::QtdeMesesTrabUltm36, u"Meses Trabalhados nos Últimos 36"},
            {campos::RecbSalUltmSeisMeses, u"Recebeu Salário nos Últimos 6 Meses"},
            // 5: RAIS.
            {campos::NovoCBO, u"CBO (novo)"}, {campos::CBO, u"CBO (antigo)"}, {campos::Tipo_RAIS, u"Tipo de Admissão"},
            {campos::Nacionalidade_RAIS, u"Nacionalidade"}, {campos::Vinculo, u"Vínculo"},
            {campos::Causa_Dem_RAIS, u"Causa da Demissão"}, {campos::RacaCor, u"Raça/Cor"},
            {campos::TipoDeficiencia, u"Tipo de Deficiência"}, {campos::Instrucao, u"Grau de Instrução"},
            {campos::VlrFeriasIndenizadas, u"Férias Indenizadas"}, {campos::VlrBcoHs, u"Banco de Horas"},
            {campos::QttvCompBcoHs, u"Competências do Banco de Horas"}, {campos::VlrDissidio, u"Dissídio Coletivo"},
            {campos::QttvCompDissidio, u"Competências do Dissídio"}, {campos::VlrOutrasGratif, u"Outras Gratificações"},
            {campos::QttvCompOutrasGratif, u"Competências das Gratificações"},
            {campos::MuncLcalTrbl, u"Município do Local de Trabalho"},
            {campos::InformacaoExclusiva, u"Informação Exclusiva da Empresa"},
            {campos::CNPJAssoc, u"CNPJ Contrib. Associativa (F2)"}, {campos::VlrAssoc, u"Valor Contrib. Associativa"},
            {campos::CNPJSind, u"CNPJ Contrib. Sindical (F2)"}, {campos::VlrSind, u"Valor Contrib. Sindical"},
            {campos::CNPJAssist, u"CNPJ Contrib. Assistencial (F2)"}, {campos::VlrAssist, u"Valor Contrib. Assistencial"},
            {campos::CNPJConf, u"CNPJ Contrib. Confederativa (F2)"}, {campos::VlrConf, u"Valor Contrib. Confederativa"},
            // 6: CAGED.
            {campos::CAGEDTipoMovimentacao, u"Tipo de Movimentação"}, {campos::DeficienteFisico, u"Deficiente Físico"},
            {campos::TipoAcertoCaged, u"Caged Tipo Acerto"}, {campos::MesRefAcertoCaged, u"Mês de Referência do Acerto"},
            {campos::Ctps2, u"CTPS com 8 Algarismos"},
            // 7: vales.
            {campos::ValeTransp_QtdeDia, u"Vale Transporte: Passes por Dia"},
            {campos::ValeTransp_VlrUntr, u"Vale Transporte: Valor do Passe"},
            {campos::ValeTransp_VlrTotlDia, u"Vale Transporte: Valor por Dia"},
            {campos::ValeTransp_QtdeMes, u"Vale Transporte: Dias por Mês"},
            {campos::ValeTransp_VlrTotlMes, u"Vale Transporte: Valor por Mês"},
            {campos::ValeRef_VlrUntr, u"Vale Refeição: Valor Unitário"},
            {campos::ValeRef_QtdeMes, u"Vale Refeição: Quantidade por Mês"},
            {campos::ValeRef_VlrTotlMes, u"Vale Refeição: Valor por Mês"},
        };
        std::map<QString, QString> m;
        // emplace does not overwrite, so if a field were listed twice the first label would stay
        // and the second would be ignored. To change a label, edit the existing line rather than
        // adding another one.
        for (const auto &[campo, rotulo] : lista)
            m.emplace(campo, QString::fromUtf16(rotulo));
        return m;
    }();
    return rotulos;
}

/// O rótulo do campo; um campo sem rótulo próprio mostra o rótulo declarado no conjunto.
QString rotuloFuncionario(platform::db::Dataset &ds, const QString &campo)
{
    // Three steps, from the most specific to the least: the label table above, then the display
    // label of the dataset field, and finally the field name itself when the dataset does not have
    // the field. The caller therefore gets a text to show even for an unknown field.
    const auto &rotulos = rotulosFuncionario();
    if (auto it = rotulos.find(campo); it != rotulos.end())
        return it->second;
    auto *f = ds.findField(campo);
    return f ? f->displayLabel() : campo;
}

/// A descrição do código `codigo` numa lista de "código - descrição"; vazio fora dela.
QString descricaoDoCodigo(const QStringList &lista, const QString &codigo)
{
    // Spaces around the code are ignored, but otherwise the match is exact: "01 " finds the line
    // of "01", while "1" does not. That matters because some lists use two-digit codes and others
    // use one digit.
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return {};
    for (const QString &linha : lista) {
        // For the line "01 -  Ativo" the separator is found at position 2. The left part is "01";
        // the rest starts at 2 + 3 = 5, which is " Ativo", and trimming removes the second space
        // left over from the list. The test for a position above zero skips lines with no
        // separator or with nothing before it.
        const qsizetype traco = linha.indexOf(QStringLiteral(" - "));
        if (traco > 0 && linha.left(traco).trimmed() == c)
            return linha.mid(traco + 3).trimmed();
    }
    return {};
}

// Opens the table only if it is closed, so one that is already open keeps its current row and its
// pending edits. A failure is shown over the window and the caller goes on building it.
void abrirFunc(platform::db::Dataset &ds, QWidget *janela)
{
    if (!ds.isActive())
        MostrarFalha(janela, ds.open());
}

/// O controle de um campo, pelo tipo do campo.
QWidget *criarControle(platform::ui::DataSource &fonte, const QString &campo, QWidget *dono)
{
    platform::db::Dataset &ds = *fonte.dataset();
    const auto &listas = listasFuncionario();
    // Text is the fallback: a field that is not among the definitions of the dataset ends up as a
    // plain line edit instead of stopping the construction of the page.
    FieldKind tipo = FieldKind::Text;
    for (const auto &d : ds.fieldDefs())
        if (d.name == campo)
            tipo = d.kind;
    // The code list is tried before the field kind. A field such as AvisoIndenizado therefore
    // becomes a combo of codes whatever its kind, and the switch below sees only fields that have
    // no list.
    if (auto it = listas.find(campo); it != listas.end()) {
        auto *c = new DbComboBox(dono);
        c->setEditable(true);
        c->addItems(it->second);
        c->bind(&fonte, campo);
        return c;
    }
    switch (tipo) {
    case FieldKind::Date: {
        auto *c = new DbDateEdit(dono);
        c->setTypingAid(comum::BarraDaDataNoCampo);
        c->setShortYearPivot(shell::kPivoAnoCurto);
        c->bind(&fonte, campo);
        return c;
    }
    case FieldKind::Money: {
        auto *c = new DbCurrencyEdit(dono);
        c->bind(&fonte, campo);
        return c;
    }
    case FieldKind::Logical: {
        // The check box carries its own label text. montarPaginas counts on that and gives it the
        // space of both the label and the control, with no separate QLabel.
        auto *c = new DbCheckBox(rotuloFuncionario(ds, campo), dono);
        c->bind(&fonte, campo);
        return c;
    }
    default: {
        auto *c = new DbLineEdit(dono);
        c->bind(&fonte, campo);
        return c;
    }
    }
}

/// Executa `acao` quando o controle recebe o foco.
class AoEntrar : public QObject {
public:
    // The target is also the parent of this object, so it is destroyed with the control and the
    // caller can create it with new and keep no pointer. The target must not be null, since the
    // filter is installed on it right away.
    AoEntrar(QWidget *alvo, std::function<void()> acao) : QObject(alvo), m_acao(std::move(acao))
    {
        alvo->installEventFilter(this);
    }
    // Qt runs an event filter before the control handles the event, so the action has already
    // filled the field when the control receives its focus. Returning false lets the focus event
    // go on; returning true would swallow it and the control would not know that it was entered.
    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() == QEvent::FocusIn)
            m_acao();
        return false;
    }

private:
    std::function<void()> m_acao;
};

/// As setas para baixo e para cima num botão ou numa caixa de busca de uma pesquisa
/// andam pela grade (a próxima linha e a anterior), em vez de levar o foco ao
/// controle vizinho.
class SetasAndamNaGrade : public QObject {
public:
    // Owned by the search window and installed on the controls in the list, so their key presses
    // pass through here first. The controls must already exist when this is created, which is why
    // the caller does it after creating the buttons.
    SetasAndamNaGrade(platform::ui::LookupDialog *janela, std::initializer_list<QWidget *> controles)
        : QObject(janela), m_janela(janela)
    {
        for (QWidget *c : controles)
            c->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *evento) override
    {
        if (evento->type() != QEvent::KeyPress)
            return false;
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        // The keypad flag is ignored because arrow keys may arrive with it set. With Shift, Ctrl
        // or Alt held the key is passed on, so combinations such as selecting text in a search box
        // keep their usual meaning.
        if (tecla->modifiers() & ~Qt::KeypadModifier)
            return false;
        if (tecla->key() == Qt::Key_Down)
            m_janela->moveTo(platform::ui::RecordKey::Next);
        else if (tecla->key() == Qt::Key_Up)
            m_janela->moveTo(platform::ui::RecordKey::Prior);
        else
            return false;
        // Reached only for a plain up or down arrow. Consuming the key keeps the button or the
        // line edit from acting on it as well, which would move the focus at the same time as the
        // grid row.
        return true;
    }

private:
    platform::ui::LookupDialog *m_janela;
};

QString textoFunc(platform::db::Dataset &ds, const QString &campo)
{
    // Returns an empty text when the table is closed or has no rows, and reads the field only
    // after both tests. The headers and the company data in these windows use it, so they can be
    // drawn even before there is a record.
    return ds.isActive() && !ds.isEmpty() ? ds.field(campo).asString() : QString();
}

} // namespace

// ---------------------------------------------------------------- pesquisa

TPesquisaFuncionario::TPesquisaFuncionario(dados::TDM1 &dm1, dados::TDM2 &dm2, QWidget *parent,
                                           const QStringList &situacoes)
    : LookupDialog(parent), m_dm1(dm1), m_dm2(dm2)
{
    setWindowTitle(QStringLiteral("Vorn"));
    auto *layout = new QVBoxLayout(this);
    auto *busca = new QGridLayout;
    m_nome = new QLineEdit(this);
    m_nome->setToolTip(QStringLiteral("Digite a razão social da empresa para pesquisa"));
    m_codigo = new QLineEdit(this);
    m_codigo->setToolTip(QStringLiteral("Digite o código da empresa para pesquisa"));
    busca->addWidget(new QLabel(QStringLiteral("Nome do Funcionário"), this), 0, 0);
    busca->addWidget(new QLabel(QStringLiteral("Código"), this), 0, 1);
    busca->addWidget(m_nome, 1, 0);
    busca->addWidget(m_codigo, 1, 1);
    layout->addLayout(busca);
    m_andamento = new QProgressBar(this);
    m_andamento->setRange(0, 100);
    m_andamento->setValue(0);
    layout->addWidget(m_andamento);
    // The search is prepared before the grid receives the dataset, so the grid starts on the list
    // for the company and the situations asked for. Each opening is paired with one
    // FecharPesquisaFuncionario, called from done or, failing that, from the destructor. If
    // opening fails, the message appears and the window is still built.
    MostrarFalha(this, funcionarios::AbrirPesquisaFuncionario(dm2.Func, dm1.CodigoEmpresa(), situacoes));
    layout->addWidget(new QLabel(QStringLiteral("Selecione um funcionário dando um clique duplo sobre seu nome"), this));
    setDataset(dm2.Func, {{campos::Codigo_do_funcionario, QStringLiteral("Cód.")}, {campos::Nome, {}},
                          {campos::Cargo, {}}, {campos::Situacao, {}}, {campos::Data_de_admissao, QStringLiteral("Admissão")},
                          {campos::Data_de_demissao, QStringLiteral("Demissão")}, {campos::Salario_Base, {}}},
               false);
    grid()->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(grid(), 1);
    layout->addWidget(new QLabel(QStringLiteral("Home= primeiro registro      PgUp= registro anterior      PgDn= "
                                                "próximo registro      End= último registro"),
                                 this));
    createButtons(QStringLiteral("&Ok"), QStringLiteral("&Cancelar"));
    okButton()->setToolTip(QStringLiteral("Confirma e fecha esta janela"));
    cancelButton()->setToolTip(QStringLiteral("Cancela e fecha esta janela"));
    layout->addLayout(buttonRow());
    chooseOnDoubleClick();
    addRecordKeys(grid());
    // Comes after createButtons because it needs the Ok and Cancel buttons to exist. With it the
    // arrows move through the grid while the focus stays on a button or in a search box.
    new SetasAndamNaGrade(this, {okButton(), cancelButton(), m_nome, m_codigo});
    // The search runs at each change of the text, so the grid follows what is typed. The two boxes
    // are independent: each looks in its own field, and the one changed last decides the current
    // row.
    connect(m_nome, &QLineEdit::textChanged, this, [this](const QString &t) { localizar(campos::Nome, t); });
    connect(m_codigo, &QLineEdit::textChanged, this,
            [this](const QString &t) { localizar(campos::Codigo_do_funcionario, t); });
    // The focus starts on Ok, so Enter confirms the row on which the grid stands, and the arrows
    // already move the grid through SetasAndamNaGrade. To search, the user goes to one of the
    // boxes.
    okButton()->setFocus();
    resize(760, 520);
}

TPesquisaFuncionario::~TPesquisaFuncionario()
{
    // The grid lets go of Func first, so that closing the search does not notify a grid that is
    // about to disappear. The search is closed here only when done did not run, for instance when
    // the window is destroyed without having been executed; a failure is just logged, as there is
    // no longer a window to show it.
    releaseGrid();
    if (!m_fechada)
        platform::logFailure(funcionarios::FecharPesquisaFuncionario(m_dm2.Func), u"Pesquisa de funcionário: fechar");
}

void TPesquisaFuncionario::done(int resultado)
{
    // Accepting and rejecting both end here. The flag is raised before the call, so neither a
    // second done nor the destructor repeats the closing, even when it fails. The search is closed
    // before the base class finishes the dialog, while a message can still appear over it.
    if (!m_fechada) {
        m_fechada = true;
        MostrarFalha(this, funcionarios::FecharPesquisaFuncionario(m_dm2.Func));
    }
    LookupDialog::done(resultado);
}

void TPesquisaFuncionario::localizar(const QString &campo, const QString &texto)
{
    // The bar does not measure the search: it steps to 80 before the search starts, goes to 100
    // after it and returns to zero at once, ready for the next character.
    for (int p : {30, 50, 60, 80})
        m_andamento->setValue(p);
    // A failure is logged and counts as not found, because a message box at each typed character
    // would make the search unusable. The result is not used: when nothing matches, the user just
    // goes on typing.
    platform::valueOrLogged(funcionarios::LocalizarFuncionario(m_dm2.Func, campo, texto), false, u"Pesquisa de funcionário");
    m_andamento->setValue(100);
    m_andamento->setValue(0);
}

// ---------------------------------------------------------------- afastamentos

TFrmAfastamentosFunc::TFrmAfastamentosFunc(ContextoFuncionarios contexto, QWidget *parent)
    : QDialog(parent), m_ctx(std::move(contexto)), m_fonte(&m_ctx.dm1->Afastam)
{
    // m_fonte is initialised from m_ctx and not from the parameter, which has already been moved
    // away. Members are initialised in the order of their declaration, so m_ctx must stay declared
    // before m_fonte in the class.
    setWindowTitle(QStringLiteral("Controle de Afastamentos"));
    dados::TDM2 &dm2 = *m_ctx.verbas.dm2;
    // The history is linked to the current employee before the table is opened, so the grid and
    // the editors below start with that employee's rows. The same pair of steps, in the same
    // order, opens the employee form.
    MostrarFalha(this, funcionarios::LigarHistoricosAoFuncionario(*m_ctx.dm1, dm2));
    abrirFunc(m_ctx.dm1->Afastam, this);
    auto *layout = new QVBoxLayout(this);
    // The text is put together once, from the row on which Func stands at this moment, and is not
    // refreshed. The window is meant for that one employee from opening to closing.
    layout->addWidget(new QLabel(textoFunc(dm2.Func, campos::Codigo_do_funcionario) + QStringLiteral(" - ")
                                     + textoFunc(dm2.Func, campos::Nome) + QStringLiteral("   Admissão: ")
                                     + textoFunc(dm2.Func, campos::Data_de_admissao) + QStringLiteral("   Registro: ")
                                     + textoFunc(dm2.Func, campos::Numero_Registro),
                                 this));
    m_grade = new DbGrid(this);
    m_grade->setDataSource(&m_fonte, colunasAfastamentos({campos::SalarioMaternidadeDe, campos::SalarioMaternidadeA,
                                                          campos::AfastamentoDe, campos::AfastamentoA,
                                                          campos::CodMovFgts, campos::IndicativoRecFgts,
                                                          campos::Observacao}));
    layout->addWidget(m_grade, 1);
    // Only the box is kept; the list of controls is dropped because this window has no need to
    // find an editor by field. The widgets live on, since they belong to the box. The editors and
    // the grid share m_fonte, so both act on the same current row.
    layout->addWidget(montarEditoresAfastamento(m_fonte, this).quadro);
    // O menu do botão direito: "Fechar tela" (Esc), que o Esc da própria janela já faz.
    auto *fecharTela = new QAction(QStringLiteral("Fechar tela"), this);
    fecharTela->setShortcut(QKeySequence(Qt::Key_Escape));
    // With this context the shortcut acts only when the window itself has the focus, not one of
    // its controls. It still appears beside the menu text, without competing with the dialog's own
    // handling of Esc.
    fecharTela->setShortcutContext(Qt::WidgetShortcut);
    connect(fecharTela, &QAction::triggered, this, &QDialog::reject);
    addAction(fecharTela);
    // This policy makes Qt build the right-click menu from the actions added to the widget, so no
    // menu has to be created by hand.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *rodape = new QHBoxLayout;
    m_navegador = new platform::ui::Navigator(this);
    m_navegador->setDataSource(&m_fonte);
    // Runs before the navigator acts. The Status returned decides whether the action goes ahead,
    // which lets the confirmation questions for the record stop it.
    m_fonte.setBeforeAction([this](platform::ui::Navigator::Action a) {
        return platform::ui::Navigator::recordConfirmations(m_ctx.dm1->Afastam, a, this);
    });
    rodape->addWidget(m_navegador);
    rodape->addStretch();
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    // Without this, Enter pressed in one of the editors could trigger the button, since buttons in
    // a QDialog are auto-default unless told otherwise, and the window would close in the middle
    // of typing.
    fechar->setAutoDefault(false);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    rodape->addWidget(fechar);
    layout->addLayout(rodape);
    resize(820, 560);
}

TFrmAfastamentosFunc::~TFrmAfastamentosFunc()
{
    // A leave still being edited is saved, not discarded, when the window goes away, and this
    // holds for Esc, for the button and for the window's close box alike. If the table refuses the
    // record, the failure goes to the log, because a destructor has no window left to show it
    // over.
    if (m_ctx.dm1->Afastam.isEditing())
        platform::logFailure(m_ctx.dm1->Afastam.post(), u"Afastamentos: gravação ao fechar");
}

// ---------------------------------------------------------------- reajuste

TFrmReajusteSalario::TFrmReajusteSalario(ContextoFuncionarios contexto, QWidget *parent)
    : QDialog(parent), m_ctx(std::move(contexto))
{
    platform::ui::declareHooks(this, {{"escolherEmpresa", bool(m_ctx.escolherEmpresa)}});
    setWindowTitle(QStringLiteral("Reajuste de Salários (TODOS FUNCIONÁRIOS)"));
    dados::TDM2 &dm2 = *m_ctx.verbas.dm2;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(textoFunc(dm2.Func, campos::Codigo_do_funcionario) + QStringLiteral(" - ")
                                     + textoFunc(dm2.Func, campos::Nome),
                                 this));
    auto *filtro = new QGroupBox(QStringLiteral(" Filtro "), this);
    auto *ff = new QFormLayout(filtro);
    m_centro = new QLineEdit(filtro);
    m_setor = new QLineEdit(filtro);
    ff->addRow(QStringLiteral("C.Custo"), m_centro);
    ff->addRow(QStringLiteral("Setor"), m_setor);
    layout->addWidget(filtro);
    auto *perc = new QGroupBox(QStringLiteral(" Percentual sem sinais "), this);
    auto *fp = new QFormLayout(perc);
    m_percentual = new QLineEdit(QStringLiteral("0"), perc);
    fp->addRow(QStringLiteral("Exemplo: 21,75"), m_percentual);
    layout->addWidget(perc);
    auto *data = new QGroupBox(QStringLiteral(" Data Reajuste "), this);
    auto *fd = new QVBoxLayout(data);
    // The clock comes from the context when there is one, otherwise from the system. Just the
    // month and the year are used: opened on any day in May, the box proposes 01/05 and the
    // current year, the first day of the month.
    const QDate hoje = m_ctx.verbas.agora ? m_ctx.verbas.agora().date() : QDate::currentDate();
    m_data = new QLineEdit(QStringLiteral("01/") + hoje.toString(QStringLiteral("MM/yyyy")), data);
    // This is an ordinary line edit, not bound to a field, so it lacks the typing aid that
    // DbDateEdit receives in criarControle and has to get it separately. The date stays text until
    // ReajustarSalarios receives it.
    platform::ui::installDateTyping(m_data, comum::BarraDaDataNoCampo);
    fd->addWidget(m_data);
    layout->addWidget(data);
    auto *motivo = new QGroupBox(QStringLiteral(" Motivo Reajuste "), this);
    auto *fmo = new QVBoxLayout(motivo);
    m_motivo = new QLineEdit(QStringLiteral("REAJUSTE SALARIAL"), motivo);
    fmo->addWidget(m_motivo);
    layout->addWidget(motivo);
    m_confirmar = new QCheckBox(QStringLiteral("Confirmar cada"), this);
    layout->addWidget(m_confirmar);
    auto *botoes = new QHBoxLayout;
    auto *reajustarBotao = new QPushButton(QStringLiteral("&Reajustar"), this);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    reajustarBotao->setAutoDefault(false);
    fechar->setAutoDefault(false);
    botoes->addWidget(reajustarBotao);
    botoes->addWidget(fechar);
    layout->addLayout(botoes);
    connect(reajustarBotao, &QPushButton::clicked, this, [this] { reajustar(); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    // Sair do percentual ou da data confere o percentual: um que não é número fica com
    // o cursor, depois do aviso. "&Fechar" sai sem conferir.
    auto *conferencias = new platform::ui::ExitChecks(this);
    conferencias->addSkipTarget(fechar);
    for (QLineEdit *e : {m_percentual, m_data})
        conferencias->attach(e, [this](platform::ui::FieldExit &) -> Status {
            if (funcionarios::PercentualDigitado(m_percentual->text()))
                return {};
            m_ctx.verbas.ui->erro(funcionarios::MensagemPercentualInvalido());
            // The message has already been shown, so the abort is silent: it only reports that the
            // exit was refused, and no second message appears.
            return platform::ui::silentAbort();
        });
    // A dot, as typed on many numeric keypads, becomes the decimal comma: after "21" the key gives
    // "21.", the dot is removed and a comma is added at the end, leaving "21,". textEdited fires
    // for the user's typing and not for setText, so the correction does not call itself again.
    for (QLineEdit *e : {m_percentual, m_data})
        connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
            if (!t.contains(u'.'))
                return;
            QString s = t;
            s.remove(u'.');
            e->setText(s + u',');
            e->setCursorPosition(e->text().size());
        });
}

void TFrmReajusteSalario::reajustar()
{
    // The boxes are handed over as text, and reading the number and the date is left to
    // ReajustarSalarios. On failure its message is shown and the method returns before the success
    // notice. The window stays open in both cases, so another centre or sector can follow with the
    // same values.
    funcionarios::ParametrosReajuste p;
    p.data = m_data->text();
    p.percentual = m_percentual->text();
    p.centroCusto = m_centro->text();
    p.setor = m_setor->text();
    p.motivo = m_motivo->text();
    p.confirmarCada = m_confirmar->isChecked();
    const auto n = funcionarios::ReajustarSalarios(*m_ctx.dm1, *m_ctx.verbas.dm2, p, *m_ctx.verbas.ui);
    if (!n) {
        m_ctx.verbas.ui->erro(n.error().message);
        return;
    }
    m_ctx.verbas.ui->informar(QStringLiteral("Operação concluída."));
}

// ---------------------------------------------------------------- ficha mestra

TFrmFichaMestra::TFrmFichaMestra(ContextoFuncionarios contexto, QWidget *parent)
    : QDialog(parent), m_ctx(std::move(contexto))
{
    setWindowTitle(QStringLiteral("Impressão Ficha Mestra"));
    auto *layout = new QVBoxLayout(this);
    auto *empresa = new QHBoxLayout;
    m_empresa = new QLineEdit(this);
    m_empresa->setReadOnly(true);
    auto *escolher = new QPushButton(QStringLiteral("..."), this);
    empresa->addWidget(m_empresa, 1);
    empresa->addWidget(escolher);
    layout->addLayout(empresa);
    auto *form = new QFormLayout;
    // Each label is also the key by which caixa finds its box, and m_caixas holds the fourteen
    // pairs. preencher and imprimir repeat these texts, so they must match letter for letter,
    // accents and dots included; a label changed here has to be changed there too.
    for (const char16_t *rotulo :
         {u"Negócio de (ramo de atividade)", u"Inscrição INSS Nr.", u"Grupo de Fichas Inicial Nr.",
          u"Grupo de Fichas Inicial - Nr. por extenso", u"Grupo de Fichas Final Nr.",
          u"Grupo de Fichas Final - Nr. por extenso", u"Livro Anterior Nr.", u"Fichas Mestras Ant. - De",
          u"Fichas Mestras Ant. - A", u"Cidade", u"Dia", u"Mês", u"Ano", u"Ficha Nr."}) {
        auto *e = new QLineEdit(this);
        form->addRow(QString::fromUtf16(rotulo), e);
        m_caixas.emplace_back(QString::fromUtf16(rotulo), e);
    }
    layout->addLayout(form);
    auto *botoes = new QHBoxLayout;
    auto *preencherBotao = new QPushButton(QStringLiteral("&Preencher"), this);
    auto *imprimirBotao = new QPushButton(QStringLiteral("&Imprimir"), this);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    for (QPushButton *b : {preencherBotao, imprimirBotao, fechar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    connect(preencherBotao, &QPushButton::clicked, this, [this] { preencher(); });
    connect(imprimirBotao, &QPushButton::clicked, this, [this] { imprimir(); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(escolher, &QPushButton::clicked, this, [this] {
        // The callback is optional and returns whether a company was chosen. When it is not set,
        // or the choice is cancelled, the name on the screen stays as it is; otherwise the text is
        // read again from the current row of Empresas.
        if (m_ctx.escolherEmpresa && m_ctx.escolherEmpresa())
            mostrarEmpresa();
    });
    mostrarEmpresa();
}

void TFrmFichaMestra::mostrarEmpresa()
{
    platform::db::Table &e = m_ctx.dm1->Empresas;
    // Reads the current company row and keeps nothing from it. With no company open the two texts
    // come back empty and the box shows just the dash between them.
    m_empresa->setText(textoFunc(e, campos::Codigo) + QStringLiteral(" - ") + textoFunc(e, campos::Razao_Social));
}

QLineEdit *TFrmFichaMestra::caixa(const QString &rotulo) const
{
    // A linear search by exact text, which is enough for so few boxes. It returns null for an
    // unknown label, and the callers use the result directly, so they must pass one of the labels
    // created in the constructor.
    for (const auto &[r, e] : m_caixas)
        if (r == rotulo)
            return e;
    return nullptr;
}

void TFrmFichaMestra::preencher()
{
    platform::db::Table &e = m_ctx.dm1->Empresas;
    // Six boxes are overwritten: activity, INSS registration, city, day, month and year. The other
    // eight, with the numbers of sheets and books, are left as typed because the company record
    // does not supply them.
    const QDate hoje = m_ctx.verbas.agora ? m_ctx.verbas.agora().date() : QDate::currentDate();
    caixa(QStringLiteral("Negócio de (ramo de atividade)"))->setText(textoFunc(e, campos::Ramo_de_atividade));
    caixa(QStringLiteral("Inscrição INSS Nr."))->setText(textoFunc(e, campos::CEI_INSS));
    caixa(QStringLiteral("Cidade"))->setText(textoFunc(e, campos::Municipio));
    // Formats the number 1 with two digits, filling with zero, which gives "01". The proposed day
    // is the first of the current month, whatever today is.
    caixa(QStringLiteral("Dia"))->setText(QStringLiteral("%1").arg(1, 2, 10, QLatin1Char('0')));
    // The month goes in as a name and not as a number, and imprimir takes the text of the box as
    // it stands.
    caixa(QStringLiteral("Mês"))->setText(funcionarios::NomeMes(hoje.month()));
    caixa(QStringLiteral("Ano"))->setText(QString::number(hoje.year()));
}

void TFrmFichaMestra::imprimir()
{
    platform::db::Table &e = m_ctx.dm1->Empresas;
    funcionarios::DadosFichaMestra d;
    // The company name, the address and the number come straight from the table because the window
    // has no boxes for them. The rest comes from the boxes, so what the user corrected after
    // preencher is what gets printed, and printing also works without filling in first.
    d.razaoSocial = textoFunc(e, campos::Razao_Social);
    d.endereco = textoFunc(e, campos::Endereco);
    d.numero = textoFunc(e, campos::Numero);
    // A short way to read a box by its label. The label has to be one of those in the constructor,
    // because the result of caixa is used without a test.
    const auto t = [this](const char16_t *r) { return caixa(QString::fromUtf16(r))->text(); };
    d.negocio = t(u"Negócio de (ramo de atividade)");
    d.inscricaoINSS = t(u"Inscrição INSS Nr.");
    d.fichaInicial = t(u"Grupo de Fichas Inicial Nr.");
    d.fichaInicialExtenso = t(u"Grupo de Fichas Inicial - Nr. por extenso");
    d.fichaFinal = t(u"Grupo de Fichas Final Nr.");
    d.fichaFinalExtenso = t(u"Grupo de Fichas Final - Nr. por extenso");
    d.livroAnterior = t(u"Livro Anterior Nr.");
    d.fichasAnterioresDe = t(u"Fichas Mestras Ant. - De");
    d.fichasAnterioresA = t(u"Fichas Mestras Ant. - A");
    d.cidade = t(u"Cidade");
    d.dia = t(u"Dia");
    d.mes = t(u"Mês");
    d.ano = t(u"Ano");
    d.fichaNumero = t(u"Ficha Nr.");
    // The report is built and shown only when the context supplies a way to show it; otherwise the
    // button does nothing. The date and time of the report come from the same replaceable clock
    // that preencher uses.
    if (m_ctx.verbas.mostrarRelatorio)
        m_ctx.verbas.mostrarRelatorio(
            funcionarios::FichaMestra(d, m_ctx.verbas.agora ? m_ctx.verbas.agora() : QDateTime::currentDateTime()),
            this);
}

// ---------------------------------------------------------------- cadastro de funcionários

TFuncionarios::TFuncionarios(ContextoFuncionarios contexto, QWidget *parent)
    : TModelFormFolha(QStringLiteral("Funcionários"), parent), m_ctx(std::move(contexto)),
      m_fonteFunc(&m_ctx.verbas.dm2->Func), m_fonteDependentes(&m_ctx.verbas.dm2->Dependentes),
      m_fonteVerbas(&m_ctx.verbas.dm2->FunV), m_fonteSalarios(&m_ctx.dm1->SalAltr),
      m_fonteAfastamentos(&m_ctx.dm1->Afastam), m_fonteFerias(&m_ctx.verbas.dm2->CFerias)
{
    // These callbacks are optional. The methods that use them, pesquisarCampo, pesquisarCBO and
    // imprimirCBO, test them first and skip the step when one is not set.
    platform::ui::declareHooks(this, {{"pesquisarCBO", bool(m_ctx.pesquisarCBO)},
                                      {"imprimirCBO", bool(m_ctx.imprimirCBO)},
                                      {"escolherSindicato", bool(m_ctx.escolherSindicato)},
                                      {"pesquisarTomador", bool(m_ctx.pesquisarTomador)}});
    setWindowTitle(QStringLiteral("Cadastro de Funcionários - Vorn"));
    resize(1000, 700);
    dados::TDM2 &dm2 = *m_ctx.verbas.dm2;
    dados::TDM1 &dm1 = *m_ctx.dm1;
    // The histories are linked to the employee before the tables are opened below, so they start
    // with the rows of the current employee and follow it from there.
    MostrarFalha(this, funcionarios::LigarHistoricosAoFuncionario(dm1, dm2));
    for (platform::db::Dataset *ds :
         std::initializer_list<platform::db::Dataset *>{&dm2.Func, &dm2.Dependentes, &dm2.FunV, &dm1.SalAltr, &dm1.Afastam})
        abrirFunc(*ds, this);
    // The vacations are just for reading, so a failure to open them goes to the log and the form
    // goes on. montarPaginas tests the table again and leaves the grid of page 10 without data in
    // that case.
    if (!dm2.CFerias.isActive())
        platform::logFailure(dm2.CFerias.open(), u"Cadastro de funcionários: férias");
    // Enquanto o cadastro está aberto, todos os funcionários da empresa aparecem.
    MostrarFalha(this, funcionarios::TirarFiltroSituacao(dm2.Func));

    // O que o módulo de dados faz quando o cadastro está aberto: os padrões de um
    // funcionário novo e a recusa de um código vazio.
    m_depoisIncluirAnterior = dm2.Func.events().afterInsert;
    // The handlers already on the table are kept so that the ones below can call them and the
    // destructor can put them back. This works like a stack: if another window hooks the same
    // events after this one, it has to be destroyed first, or the restored handlers would be the
    // wrong ones.
    m_antesGravarAnterior = dm2.Func.events().beforePost;
    // The earlier handler runs first, so its defaults are in place and the ones below can override
    // them. If it fails, its error is returned at once and no value is set here.
    dm2.Func.events().afterInsert = [this](platform::db::Dataset &ds) -> Status {
        if (m_depoisIncluirAnterior)
            if (Status s = m_depoisIncluirAnterior(ds); !s)
                return s;
        platform::db::Table &emp = m_ctx.dm1->Empresas;
        // The company code and name are written into the record itself, so the new employee
        // belongs to the company that is current at the moment of the insertion.
        ds.field(campos::Codigo_da_empresa).setAsString(m_ctx.dm1->CodigoEmpresa());
        ds.field(campos::Razao_Social).setAsString(textoFunc(emp, campos::Razao_Social));
        ds.field(campos::Horas_semanais).setAsString(QStringLiteral("44"));
        ds.field(campos::Horas_mensais).setAsString(QStringLiteral("220"));
        ds.field(campos::Horas_diarias).setAsString(QStringLiteral("8"));
        ds.field(campos::MuncLcalTrbl).setAsString(textoFunc(emp, campos::RAIS_Cod_Municipio));
        // Gives "01", the code with its leading zero, as the list of situations writes it, where
        // it means "Ativo"; a plain "1" would match no line. The two types that follow use one
        // digit, and in their lists "1" is "Mensal".
        ds.field(campos::Situacao).setAsString(QStringLiteral("%1").arg(1, 2, 10, QLatin1Char('0')));
        ds.field(campos::Tipo_Salario).setAsString(QStringLiteral("1"));
        ds.field(campos::Tipo_Pagamento).setAsString(QStringLiteral("1"));
        ds.field(campos::ParticAdntmtSal).setAsString(QStringLiteral("S"));
        // Uma caixa que o usuário não marcou grava o que mostra: desmarcada. Sem
        // isso a gravação as tornaria verdadeiras (contrato de experiência, as
        // reduções do aviso, os dois sexos).
        for (const auto &d : ds.fieldDefs())
            if (d.kind == FieldKind::Logical && ds.field(d.name).isNull())
                ds.field(d.name).setAsBool(false);
        // A página e o cursor ficam onde estão: uma inclusão começada pela digitação
        // num campo continua nele (a inclusão pelo navegador, pelo menu ou pelas
        // teclas mostra a primeira página e leva o cursor ao código, campoDepoisDe).
        return Status();
    };
    dm2.Func.events().beforePost = [this](platform::db::Dataset &ds) -> Status {
        // The last barrier before the record is written. Leaving the code field accepts an empty
        // code, so that the user can move about the form, and the refusal comes here. The handler
        // that was on the table before runs only after the code has passed, and its result decides
        // the rest.
        if (ds.field(campos::Codigo_do_funcionario).asString().trimmed().isEmpty()) {
            m_ctx.verbas.ui->mensagem(QStringLiteral("   O campo Código do Funcionário deve ter 4 caracteres.   "));
            return platform::db::abortError();
        }
        return m_antesGravarAnterior ? m_antesGravarAnterior(ds) : Status();
    };

    setDataSource(&m_fonteFunc);
    // Andar ou incluir com alterações do funcionário por gravar pergunta antes: Sim
    // grava, Cancelar fica. As demais ações têm as confirmações das janelas de registro.
    m_fonteFunc.setBeforeAction([this](Action acao) -> Status {
        // The data source of the navigator changes with the page, so the dataset is asked for at
        // each action instead of being fixed when the hook is created. With no dataset there is
        // nothing to confirm.
        platform::db::Dataset *ds = conjunto();
        if (!ds)
            return {};
        const bool anda = acao == Action::First || acao == Action::Prior || acao == Action::Next
                          || acao == Action::Last || acao == Action::Insert;
        dados::TDM2 &d = *m_ctx.verbas.dm2;
        // The question is asked only when the navigator is on the employees and the record is
        // being edited. On the histories, dependants or items, the same buttons go to the ordinary
        // confirmations at the end of the handler.
        if (anda && ds == &d.Func && d.Func.isEditing()) {
            // Text still in the focused control may not have reached the record yet. This sends it
            // there before the question, so that a Yes saves what is on the screen; if the value
            // is not accepted, the action stops here.
            if (Status s = m_fonteFunc.updateRecord(); !s)
                return s;
            // Declining keeps the user on the same record with the typed data intact. The abort is
            // silent because the user already knows why nothing moved.
            if (!m_ctx.verbas.ui->simCancelar(QStringLiteral("Deseja salvar estes dados?")))
                return platform::ui::silentAbort();
            // The result of the save is the answer to the navigator: if the table refuses the
            // record, for instance because the code is empty, the move does not happen either and
            // the data stays on the screen.
            return d.Func.post();
        }
        return platform::ui::Navigator::recordConfirmations(*ds, acao, this);
    });
    // Created before montarPaginas, which attaches its field checks to this object. Cancel and the
    // navigator are skip targets: going to them runs no check, so a wrong value can be abandoned
    // without being corrected first.
    m_checks = new platform::ui::ExitChecks(this);
    m_checks->addSkipTarget(botaoCancelar());
    m_checks->addSkipTarget(navegador());
    // As páginas 3 a 10 mostram no alto de quem são.
    m_cabecalho = new QLabel(this);
    m_cabecalho->setObjectName(QStringLiteral("FuncionarioAtual"));
    QFont negrito = m_cabecalho->font();
    negrito.setBold(true);
    m_cabecalho->setFont(negrito);
    // Starts hidden; mostrarLinha decides when it appears, from the current page.
    m_cabecalho->hide();
    corpo()->addWidget(m_cabecalho);
    m_paginas = new QTabWidget(this);
    corpo()->addWidget(m_paginas, 1);
    auto *rodape = new QLabel(textoFunc(dm1.Empresas, campos::Razao_Social), this);
    QFont grande = rodape->font();
    grande.setPointSize(16);
    grande.setBold(true);
    rodape->setFont(grande);
    corpo()->addWidget(rodape);
    montarPaginas();
    // Connected after the pages exist, so adding them does not trigger it. Qt calls slots in the
    // order of connection, so on a page change the handler connected in montarPaginas places the
    // cursor first, and this one then sets the data source of the navigator.
    connect(m_paginas, &QTabWidget::currentChanged, this, [this](int i) { paginaMostrada(i); });
    connect(&m_fonteFunc, &platform::ui::DataSource::changed, this, [this](int mudanca, int campo) {
        // A foto só se lê de novo quando muda a linha ou a própria foto, não a cada tecla.
        const auto tipo = static_cast<DatasetChange>(mudanca);
        const platform::db::Field *foto = m_ctx.verbas.dm2->Func.findField(campos::Foto);
        // Whatever the change, the header and the lock on the code are refreshed; the flag affects
        // just the picture. It is true for a move, a change of state or any other change that is
        // not a field value, and for a field value only when the index is that of the photo.
        mostrarLinha(tipo != DatasetChange::FieldValue || (foto && campo == foto->index()));
    });

    auto *nomes = menuRegistro()->addAction(QStringLiteral("Converter caracteres do campo Nome (Todos Registros)"));
    connect(nomes, &QAction::triggered, this, [this] {
        platform::db::Table &f = m_ctx.verbas.dm2->Func;
        const auto opcao = EscolherConversao(this);
        if (!opcao || f.isEmpty())
            return;
        // The conversion goes through the records of the table, so the current row is marked
        // before it and restored afterwards. Without that the user would end up on another
        // employee.
        const auto atual = f.bookmark();
        MostrarFalha(this, verbas::ConverterCampo(f, campos::Nome, *opcao, true));
        MostrarFalha(this, f.gotoBookmark(atual));
    });
    auto *copiar = menuRegistro()->addAction(QStringLiteral("Copiar o cadastro do funcionário atual"));
    connect(copiar, &QAction::triggered, this, [this] { copiarCadastro(); });
    auto *reajuste = menuRegistro()->addAction(QStringLiteral("Reajuste de salário em percentual"));
    connect(reajuste, &QAction::triggered, this, [this] { reajustarSalarios(); });
    QMenu *correcoes = menuRegistro()->addMenu(QStringLiteral("Correções"));
    auto *pis = correcoes->addAction(QStringLiteral("Listar PIS duplicados"));
    connect(pis, &QAction::triggered, this, [this] { listarPISDuplicados(); });
    // The signal of the data source was connected after the tables were opened, so this first call
    // draws the header, the photo and the state of the code for the row already current.
    mostrarLinha();
}

TFuncionarios::~TFuncionarios()
{
    // From here on the field checks are off. Controls lose the focus while the window is torn
    // down, and a check running then would use parts of the form that are already being destroyed
    // or show a message over it.
    m_checks->setClosing(true);
    dados::TDM2 &dm2 = *m_ctx.verbas.dm2;
    // The handlers installed in the constructor capture this form, while the table belongs to the
    // data module and goes on existing. Leaving them there would make the next insertion or save
    // call into a destroyed object. The filter is restored last, with a failure only logged.
    dm2.Func.events().afterInsert = m_depoisIncluirAnterior;
    dm2.Func.events().beforePost = m_antesGravarAnterior;
    platform::logFailure(funcionarios::RestaurarFiltroSituacao(dm2.Func), u"Cadastro de funcionários: filtro");
}

// Tells where the cursor should go after an action of the navigator; null means that there is no
// preference. The dependants and the items give null because they are edited in or shown by a
// grid, with no separate controls to go to.
QWidget *TFuncionarios::campoDepoisDe(Action acao)
{
    // O funcionário novo começa pelo código, na primeira página; a linha nova de um
    // histórico, pelo seu primeiro campo.
    if (acao != Action::Insert)
        return nullptr;
    if (conjunto() == &m_ctx.dm1->SalAltr)
        return controleHistorico(campos::Data);
    if (conjunto() == &m_ctx.dm1->Afastam)
        return controleHistorico(campos::CodMovFgts);
    if (conjunto() != &m_ctx.verbas.dm2->Func)
        return nullptr;
    // The page has to be shown before its control can take the focus. When this really changes the
    // page, the page handler puts the cursor on the name; the control returned here is the code,
    // which the caller can then focus.
    m_paginas->setCurrentIndex(0);
    return controle(campos::Codigo_do_funcionario);
}

std::vector<platform::db::Dataset *> TFuncionarios::conjuntosEditaveis() const
{
    // Os históricos de salários e de afastamentos também se digitam aqui: o OK os grava.
    dados::TDM2 &dm2 = *m_ctx.verbas.dm2;
    // The same five tables are tested in temAlteracoesPendentes. A table that becomes editable on
    // this form has to be added in both places, or its edits would be saved without being noticed
    // by the search, or noticed without being saved.
    return {&dm2.Func, &dm2.Dependentes, &dm2.FunV, &m_ctx.dm1->SalAltr, &m_ctx.dm1->Afastam};
}

QLabel *TFuncionarios::descricao(const QString &campo) const
{
    // Holds an entry only for fields with a code list, filled by montarPaginas as it creates the
    // label beside the combo. For other fields the result is null.
    for (const auto &[nome, l] : m_descricoes)
        if (nome == campo)
            return l;
    return nullptr;
}

QWidget *TFuncionarios::controleHistorico(const QString &campo) const
{
    // The controls of the salaries and of the leaves share this one list, and the first match
    // wins. The lookup therefore works only while the two histories use different field names for
    // their editors.
    for (const auto &[nome, w] : m_controlesHistoricos)
        if (nome == campo)
            return w;
    return nullptr;
}

QWidget *TFuncionarios::controle(const QString &campo) const
{
    // Finds the controls that paginaEmSecoes created for the employee record; controls of the
    // histories and grids are not here. montarPaginas uses the result without a test when it sets
    // focus, tab order and checks, so a field named there must stay in the list of some page.
    for (const auto &[nome, w] : m_controles)
        if (nome == campo)
            return w;
    return nullptr;
}

void TFuncionarios::montarPaginas()
{
    // The pages are built first and the checks and connections come after, because these look
    // controls up by field. The order of the tabs matters too: paginaMostrada, the focus handler
    // and levaPara use zero-based positions, so index 3 is page 4. Inserting a page means revising
    // those numbers.
    dados::TDM2 &dm2 = *m_ctx.verbas.dm2;
    // Uma página com os campos em duas colunas, em quadros com título quando a seção tem
    // um; devolve a grade de cada seção, onde os botões da seção entram.
    struct Secao {
        QString titulo;
        std::vector<common::tabelas::NomeCampo> campos;
    };
    // Builds one tab that scrolls and returns the grid of each section in the order given. As a
    // side effect it registers the controls in m_controles and the description labels in
    // m_descricoes, which is how the rest of the form reaches them by field name.
    const auto paginaEmSecoes = [this](const QString &titulo, const std::vector<Secao> &secoes) {
        auto *area = new QScrollArea(m_paginas);
        area->setWidgetResizable(true);
        auto *pagina = new QWidget(area);
        auto *pilha = new QVBoxLayout(pagina);
        std::vector<QGridLayout *> grades;
        for (const Secao &secao : secoes) {
            // A section with no title becomes a plain widget and one with a title becomes a framed
            // box. Both are laid out in the same way from here on.
            QWidget *conteudo = secao.titulo.isEmpty() ? new QWidget(pagina) : new QGroupBox(secao.titulo, pagina);
            pilha->addWidget(conteudo);
            auto *grade = new QGridLayout(conteudo);
            grades.push_back(grade);
            int i = 0;
            for (const common::tabelas::NomeCampo &c : secao.campos) {
                QWidget *w = criarControle(m_fonteFunc, c, conteudo);
                m_controles.emplace_back(c, w);
                // Two fields per row, each taking two grid columns, one for the label and one for
                // the control. The sixth field, i = 5, falls on row 5 / 2 = 2 and on column (5 %
                // 2) * 2 = 2, so its label is in column 2 and its control in column 3.
                const int linha = i / 2;
                const int coluna = (i % 2) * 2;
                if (qobject_cast<QCheckBox *>(w))
                    grade->addWidget(w, linha, coluna, 1, 2);
                else {
                    grade->addWidget(new QLabel(rotuloFuncionario(*m_fonteFunc.dataset(), c), conteudo), linha, coluna);
                    QWidget *celula = w;
                    auto *combo = qobject_cast<DbComboBox *>(w);
                    const auto lista = listasFuncionario().find(c);
                    if (combo && lista != listasFuncionario().end()) {
                        // O código que o campo guarda, com a descrição ao lado.
                        celula = new QWidget(conteudo);
                        auto *linhaCodigo = new QHBoxLayout(celula);
                        linhaCodigo->setContentsMargins(0, 0, 0, 0);
                        auto *descricao = new QLabel(celula);
                        descricao->setObjectName(QStringLiteral("DescricaoDoCodigo"));
                        linhaCodigo->addWidget(combo);
                        linhaCodigo->addWidget(descricao, 1);
                        const QStringList itens = lista->second;
                        // The combo may hold the bare code or the full line picked from the list.
                        // The part before " - " is taken in both cases: "01 -  Ativo" and "01"
                        // give "01", which is then looked up as "Ativo". A code that is not in the
                        // list empties the label.
                        const auto mostrar = [descricao, itens](const QString &texto) {
                            descricao->setText(descricaoDoCodigo(itens, texto.section(QStringLiteral(" - "), 0, 0)));
                        };
                        // The label is the context of the connection, so Qt drops it when the
                        // label is destroyed. The signal covers typing, choosing from the list and
                        // moving to another record, because all three change the text of the
                        // combo.
                        connect(combo, &QComboBox::editTextChanged, descricao, mostrar);
                        // The combo was bound before the connection existed, so the text it
                        // already has is shown by hand this first time.
                        mostrar(combo->currentText());
                        m_descricoes.emplace_back(c, descricao);
                    }
                    grade->addWidget(celula, linha, coluna + 1);
                }
                ++i;
            }
        }
        // The stretch takes up the spare height, so that short pages keep their sections together
        // at the top instead of spreading them out.
        pilha->addStretch(1);
        area->setWidget(pagina);
        m_paginas->addTab(area, titulo);
        return grades;
    };
    const auto pagina = [&paginaEmSecoes](const QString &titulo, std::initializer_list<common::tabelas::NomeCampo> lista) {
        // Shortcut for a page with a single untitled section. The list of grids then has one
        // element, and back returns it so that the caller can add its buttons.
        return paginaEmSecoes(titulo, {{QString(), lista}}).back();
    };
    paginaEmSecoes(
        QStringLiteral("&1- Identificação"),
        {{QStringLiteral(" Dados p/ Cálculo "),
          {campos::Codigo_do_funcionario, campos::Nome, campos::Data_de_admissao, campos::Salario_Contratual,
           campos::Salario_Base, campos::Situacao, campos::Tipo_Salario, campos::Tipo_Pagamento, campos::Horas_semanais,
           campos::Horas_mensais, campos::Horas_diarias, campos::Fim_de_contrato_a_prazo,
           campos::Contrato_de_Experiencia, campos::Data_de_nascimento, campos::Data_de_demissao, campos::Setor,
           campos::Centro_Custo, campos::Numero_de_dependentes, campos::Cota_Salario_Familia, campos::Sexo_Masculino,
           campos::Sexo_Feminino, campos::SAT, campos::CodTomador}},
         {QString(),
          {campos::Horario_de, campos::Horario_a, campos::Intervalo_de, campos::Intervalo_a, campos::Dia_de_repouso,
           campos::Endereco, campos::Bairro, campos::Cidade, campos::Cep, campos::UF, campos::Mes_Contrib_Sindical,
           campos::Conta_Corrente, campos::Ultimo_exame_realizado, campos::Estado_Civil, campos::Numero_Registro,
           campos::Cargo, campos::Carteira_Profissional, campos::Serie_da_CTPS, campos::UF_da_CTPS, campos::CtpsDtExp,
           campos::NomePai, campos::NomeMae, campos::Pensionista, campos::Tlfn, campos::Cmpl, campos::Funcao}},
         {QStringLiteral(" Aviso Prévio  (Se tiver) "),
          {campos::Data_inicial_Aviso_Previo, campos::Data_final_Aviso_Previo, campos::Aviso_Previo_reduz_2_hs,
           campos::Aviso_Previo_reduz_7_dias, campos::AvisoIndenizado}}});
    auto *p2 = pagina(QStringLiteral("&2- Identificação"),
                      {campos::MuncNasc, campos::UFMuncNasc, campos::RG, campos::RGOrgExp, campos::RGUFOrgExp,
                       campos::RGDt, campos::TituloEleitor, campos::TituloEleitorDV, campos::Email, campos::CertReserv,
                       campos::CertReservCateg, campos::CNH, campos::CNHCateg, campos::CPF, campos::PIS_PASEP,
                       campos::DSR, campos::ParticipaCIPA, campos::PisDt, campos::PasepDt, campos::HabilitProf,
                       campos::NomeCR, campos::SiglaCR, campos::RegCR, campos::RegiaoCR, campos::Estrang_DtChegada,
                       campos::Estrang_TipoVisto, campos::Estrang_VlddIdent, campos::Estrang_VlddCtps,
                       campos::CodgFichaFunc});
    auto *foto = new QPushButton(QStringLiteral("&Buscar"), m_paginas);
    // Row 100 is a position well after the last field, so the buttons stay below without counting
    // rows. This page has 29 fields and the last is on row 28 / 2 = 14; the unused rows in between
    // take no height. The other pages with extra buttons use the same number.
    p2->addWidget(new QLabel(QStringLiteral("Foto 3 x 4"), m_paginas), 100, 0);
    p2->addWidget(foto, 100, 1);
    m_foto = new QLabel(m_paginas);
    m_foto->setObjectName(QStringLiteral("QuadroFoto"));
    // The size keeps the proportion of a 3 x 4 photo: 90 / 120 = 3 / 4. mostrarLinha scales the
    // picture to the size of this label, so the size is defined in this one place.
    m_foto->setFixedSize(90, 120);
    m_foto->setFrameShape(QFrame::Box);
    m_foto->setAlignment(Qt::AlignCenter);
    p2->addWidget(m_foto, 101, 1);
    connect(foto, &QPushButton::clicked, this, [this] {
        dados::TDM2 &d = *m_ctx.verbas.dm2;
        // The photo is a field of the employee record, so without a record there is nowhere to
        // keep it. The test comes before the file dialog to spare the user a useless choice.
        if (d.Func.isEmpty()) {
            m_ctx.verbas.ui->informar(QStringLiteral("Primeiramente, inclua um funcionário."));
            return;
        }
        // The dialog starts at the folder that corresponds to the root of drive C and falls back
        // to the user's home folder when that path cannot be obtained.
        const auto arquivo = m_ctx.verbas.ui->escolherArquivo(QStringLiteral("Selecionar Foto em Bitmap"),
                                                              QStringLiteral("Bitmaps (*.bmp);;Todos os arquivos (*)"),
                                                              platform::settings::Paths::nativePath(u"C:\\").valueOr(QDir::homePath()));
        if (!arquivo)
            return;
        QImage imagem(*arquivo);
        // A file that Qt cannot read as an image gives a null image, and the current photo is left
        // as it was.
        if (imagem.isNull())
            return;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // The image is written again as BMP into memory, whatever the format of the chosen file,
        // so the field holds a single format. The buffer writes directly into bytes, which is then
        // stored in the record.
        imagem.save(&buffer, "BMP");
        if (Status s = m_fonteFunc.edit(); !s)
            return MostrarFalha(this, s);
        // Setting the value raises the change signal with the index of the photo field, and that
        // makes mostrarLinha draw the new picture. The record is only in edit at this point; the
        // photo is saved together with the rest of the form.
        d.Func.field(campos::Foto).setValue(bytes);
    });
    pagina(QStringLiteral("&3- Sefip/Fgts"),
           {campos::OcorrenciaFgts, campos::Tipo_FGTS, campos::Optante_pelo_FGTS, campos::Data_da_opcao,
            campos::Conta_FGTS, campos::NomeCompleto, campos::MesAntePenSal, campos::VlrAntePenSal, campos::MesPenSal,
            campos::VlrPenSal, campos::MesUltmSal, campos::VlrUltmSal, campos::SomaTresUltmSal,
            campos::QtdeMesesTrabUltm36, campos::RecbSalUltmSeisMeses});

    // 4: históricos. Cada página interna mostra os controles da linha atual sobre a
    // grade das linhas do funcionário, que só mostra e leva de uma linha a outra.
    m_historicos = new QTabWidget(m_paginas);
    auto *salarios = new QWidget(m_historicos);
    auto *ls = new QVBoxLayout(salarios);
    auto *formSal = new QFormLayout;
    QList<platform::ui::DatasetModel::Column> colunasSal;
    // One table feeds both the editors and the grid columns, so the two keep the same fields,
    // order and titles. A field added here appears in both.
    const std::pair<common::tabelas::NomeCampo, const char16_t *> camposSalario[] = {
        {campos::Data, u"Data"},
        {campos::SalarioBase, u"Salário Base em vigor"},
        {campos::Cargo, u"Cargo"},
        {campos::MotivoAlteracao, u"Motivo"}};
    for (const auto &[campo, rotulo] : camposSalario) {
        QWidget *w = criarControle(m_fonteSalarios, campo, salarios);
        m_controlesHistoricos.emplace_back(campo, w);
        formSal->addRow(QString::fromUtf16(rotulo), w);
        colunasSal.append({campo, QString::fromUtf16(rotulo)});
    }
    ls->addLayout(formSal);
    m_gradeSalarios = new DbGrid(salarios);
    m_gradeSalarios->setDataSource(&m_fonteSalarios, colunasSal);
    ls->addWidget(m_gradeSalarios, 1);
    auto *reajusteBotao = new QPushButton(QStringLiteral("&Reajuste Automático de Salários"), salarios);
    ls->addWidget(reajusteBotao, 0, Qt::AlignLeft);
    connect(reajusteBotao, &QPushButton::clicked, this, [this] { reajustarSalarios(); });
    m_historicos->addTab(salarios, QStringLiteral("&Salários"));

    auto *afast = new QWidget(m_historicos);
    auto *la = new QVBoxLayout(afast);
    auto *topoAf = new QHBoxLayout;
    const EditoresAfastamento editoresAf = montarEditoresAfastamento(m_fonteAfastamentos, afast);
    // Appended after the salary controls, so that controleHistorico finds the editors of both
    // histories. The copy holds just names and pointers; the widgets belong to the box placed in
    // the layout below.
    m_controlesHistoricos.insert(m_controlesHistoricos.end(), editoresAf.controles.begin(), editoresAf.controles.end());
    topoAf->addWidget(editoresAf.quadro, 1);
    // Cada afastamento com o retorno que o fecha.
    auto *casadas = new QGroupBox(QStringLiteral(" Tabela de Movimentações Casadas "), afast);
    auto *lc = new QVBoxLayout(casadas);
    for (const char16_t *par : {u"Q1 a Q6 com Z1", u"O1 com Z2", u"O2 com Z3", u"O3 com Z6", u"R com Z4",
                                u"N1, N2, P1, P2, P3, U2, U3, W, X e Y com Z5"})
        lc->addWidget(new QLabel(QString::fromUtf16(par), casadas));
    lc->addStretch(1);
    topoAf->addWidget(casadas);
    la->addLayout(topoAf);
    m_gradeAfastamentos = new DbGrid(afast);
    auto colunasAf = colunasAfastamentos({campos::CodMovFgts, campos::IndicativoRecFgts, campos::AfastamentoDe,
                                          campos::AfastamentoA, campos::SalarioMaternidadeDe,
                                          campos::SalarioMaternidadeA});
    // Position 1 is the GRRF mark because colunasAfastamentos keeps the order of the list just
    // above. If a column is placed before it, this index has to move too.
    colunasAf[1].format = marcaSimNao;
    m_gradeAfastamentos->setDataSource(&m_fonteAfastamentos, colunasAf);
    m_gradeAfastamentos->setObjectName(QStringLiteral("GradeAfastamentos"));
    la->addWidget(m_gradeAfastamentos, 1);
    m_historicos->addTab(afast, QStringLiteral("&Afastamentos"));
    // Entrando no fim da licença-maternidade de um afastamento em edição, o fim vazio
    // vira o início mais 120 dias.
    new AoEntrar(controleHistorico(campos::SalarioMaternidadeA), [this] {
        platform::db::Table &a = m_ctx.dm1->Afastam;
        // The start date may still be only in its control. It is sent to the record first, so that
        // the calculation below uses what the user has just typed. A failure is logged and the
        // focus change goes on.
        platform::logFailure(m_fonteAfastamentos.updateRecord(), u"Cadastro de funcionários: fim da licença-maternidade");
        // An end date already filled in is respected, and a row that is only being read is not
        // changed by the mere passage of the cursor.
        if (!a.isEditing() || !a.field(campos::SalarioMaternidadeA).isNull())
            return;
        const QDate inicio = a.field(campos::SalarioMaternidadeDe).asDate();
        // addDays does not count the start day itself: a start on 1 March gives 29 June. With no
        // valid start date the end stays empty.
        if (inicio.isValid())
            a.field(campos::SalarioMaternidadeA).setAsDate(inicio.addDays(120));
    });
    // Cada página interna leva o navegador ao seu histórico e o cursor ao seu primeiro campo.
    connect(m_historicos, &QTabWidget::currentChanged, this, [this](int i) {
        setDataSource(i == 0 ? &m_fonteSalarios : &m_fonteAfastamentos);
        controleHistorico(i == 0 ? campos::Data : campos::CodMovFgts)->setFocus();
    });
    m_paginas->addTab(m_historicos, QStringLiteral("&4- Históricos"));

    auto *p5 = pagina(QStringLiteral("&5- Rais"),
           {campos::NovoCBO, campos::CBO, campos::Tipo_RAIS, campos::Nacionalidade_RAIS, campos::Vinculo,
            campos::Causa_Dem_RAIS, campos::RacaCor, campos::TipoDeficiencia, campos::Instrucao,
            campos::VlrFeriasIndenizadas, campos::VlrBcoHs, campos::QttvCompBcoHs, campos::VlrDissidio,
            campos::QttvCompDissidio, campos::VlrOutrasGratif, campos::QttvCompOutrasGratif, campos::MuncLcalTrbl,
            campos::InformacaoExclusiva, campos::CNPJAssoc, campos::VlrAssoc, campos::CNPJSind, campos::VlrSind,
            campos::CNPJAssist, campos::VlrAssist, campos::CNPJConf, campos::VlrConf});
    auto *buscaCBO = new QPushButton(QStringLiteral("..."), m_paginas);
    buscaCBO->setObjectName(QStringLiteral("BotaoPesquisaCBO"));
    auto *imprimeCBO = new QPushButton(QStringLiteral("Imprimir CBO"), m_paginas);
    p5->addWidget(buscaCBO, 100, 0);
    p5->addWidget(imprimeCBO, 100, 1);
    connect(buscaCBO, &QPushButton::clicked, this, [this] { pesquisarCBO(); });
    connect(imprimeCBO, &QPushButton::clicked, this, [this] { imprimirCBO(); });
    pagina(QStringLiteral("&6- Caged"), {campos::CAGEDTipoMovimentacao, campos::DeficienteFisico, campos::TipoAcertoCaged,
                                        campos::MesRefAcertoCaged, campos::Ctps2});
    const auto p7 = paginaEmSecoes(
        QStringLiteral("&7- Outros"),
        {{QStringLiteral(" Vale Transporte "),
          {campos::ValeTransp_QtdeDia, campos::ValeTransp_VlrUntr, campos::ValeTransp_VlrTotlDia,
           campos::ValeTransp_QtdeMes, campos::ValeTransp_VlrTotlMes}},
         {QStringLiteral(" Vale Refeição "), {campos::ValeRef_VlrUntr, campos::ValeRef_QtdeMes, campos::ValeRef_VlrTotlMes}}});
    auto *copiaVT = new QPushButton(QStringLiteral("Copiar estes valores"), m_paginas);
    copiaVT->setObjectName(QStringLiteral("CopiarValeTransporte"));
    auto *copiaVR = new QPushButton(QStringLiteral("Copiar estes valores"), m_paginas);
    copiaVR->setObjectName(QStringLiteral("CopiarValeRefeicao"));
    // The returned grids follow the order of the sections: 0 is transport and 1 is meals. The
    // button spans the label and control columns of its own box.
    p7[0]->addWidget(copiaVT, 100, 0, 1, 2);
    p7[1]->addWidget(copiaVR, 100, 0, 1, 2);
    // Cada botão vem no Tab logo depois dos valores que copia.
    QWidget::setTabOrder(controle(campos::ValeTransp_VlrTotlMes), copiaVT);
    QWidget::setTabOrder(controle(campos::ValeRef_VlrTotlMes), copiaVR);
    connect(copiaVT, &QPushButton::clicked, this, [this] { copiarVale(true); });
    connect(copiaVR, &QPushButton::clicked, this, [this] { copiarVale(false); });

    // 8: dependentes.
    auto *gradeDep = new DbGrid(m_paginas);
    QList<platform::ui::DatasetModel::Column> colunasDep{{campos::Nome, QStringLiteral("Nome do dependente")},
                                                         colunaData(campos::Data_de_Nascimento),
                                                         {campos::Grau_de_Parentesco, QStringLiteral("Parentesco")},
                                                         {campos::Cota_SF, QStringLiteral("Cota SF")},
                                                         {campos::Cota_IR, QStringLiteral("Cota IR")},
                                                         {campos::Situacao, QStringLiteral("Ativo")}};
    // As marcas aparecem e se escolhem como "Sim" e "Não".
    for (qsizetype i = 3; i < colunasDep.size(); ++i) {
        colunasDep[i].pickList = {QStringLiteral("Sim"), QStringLiteral("Não")};
        colunasDep[i].format = marcaSimNao;
    }
    gradeDep->setDataSource(&m_fonteDependentes, colunasDep);
    // The dependants have no editors above the grid, so the typing happens in the cells
    // themselves. That is why the date column uses colunaData, which gives the cell the slashes
    // that DbDateEdit would provide.
    gradeDep->setReadOnly(false);
    m_paginas->addTab(gradeDep, QStringLiteral("&8- Dependentes"));

    // 9: verbas fixas.
    auto *verbas = new QWidget(m_paginas);
    auto *lv = new QVBoxLayout(verbas);
    m_gradeVerbas = new DbGrid(verbas);
    m_gradeVerbas->setDataSource(&m_fonteVerbas, {{campos::Codigo_da_verba, {}}, {campos::Descricao_da_verba, {}},
                                                  {campos::Provento_Desconto, QStringLiteral("P/D")}});
    lv->addWidget(m_gradeVerbas, 1);
    auto *bv = new QHBoxLayout;
    // Pairs each button text with the method that it calls, so the loop below can create and
    // connect the four buttons in the same way. The order here is the order on the screen.
    const struct {
        const char16_t *texto;
        void (TFuncionarios::*acao)();
    } botoes[] = {{u"Importar &Verbas", &TFuncionarios::importarVerbas},
                  {u"&Excluir Verba Atual", &TFuncionarios::excluirVerbaAtual},
                  {u"Excluir &Todas Verbas", &TFuncionarios::excluirTodasVerbas},
                  {u"Excluir V. &Duplicadas", &TFuncionarios::excluirVerbasRepetidas}};
    auto *incluir = new QPushButton(QStringLiteral("I&ncluir Verba"), verbas);
    bv->addWidget(incluir);
    connect(incluir, &QPushButton::clicked, this, [this] {
        dados::TDM2 &d = *m_ctx.verbas.dm2;
        // An item belongs to an employee, so with no employee there is nothing to include and the
        // search is not even opened.
        if (d.Func.isEmpty())
            return;
        TPesquisaVerba pesquisa(d, this);
        // The search works on the shared Verbas table and leaves it on the chosen row, from which
        // the values are copied below. Anything but acceptance leaves the employee's items
        // untouched.
        if (pesquisa.exec() != QDialog::Accepted)
            return;
        // A new row is started only when the table is at rest. If a row is already being inserted
        // or edited, the chosen item fills that row instead. The row is not posted here; it waits
        // for the navigator or for OK.
        if (d.FunV.state() == DatasetState::Browse)
            if (Status s = d.FunV.append(); !s)
                return MostrarFalha(this, s);
        d.FunV.field(campos::Codigo_da_verba).setAsString(d.Verbas.field(campos::Codigo_SemAcento).asString());
        d.FunV.field(campos::Descricao_da_verba).setAsString(d.Verbas.field(campos::Descricao).asString());
        d.FunV.field(campos::Provento_Desconto).setAsString(d.Verbas.field(campos::Provento_Desconto).asString());
    });
    for (const auto &b : botoes) {
        auto *botao = new QPushButton(QString::fromUtf16(b.texto), verbas);
        // The pointer is copied into the lambda because the array is local to this method, while
        // the button can be clicked long after it has returned.
        const auto acao = b.acao;
        connect(botao, &QPushButton::clicked, this, [this, acao] { (this->*acao)(); });
        bv->addWidget(botao);
    }
    auto *converter = new QPushButton(QStringLiteral("Converter &Caracteres"), verbas);
    connect(converter, &QPushButton::clicked, this, [this] {
        dados::TDM2 &d = *m_ctx.verbas.dm2;
        const auto opcao = EscolherConversao(this);
        if (!opcao || d.Func.isEmpty())
            return;
        // The loop moves Func through the employees, so the current one is marked beforehand and
        // restored once the loop ends.
        const auto atual = d.Func.bookmark();
        for (Status s = d.Func.first(); !d.Func.eof() && !d.Func.isEmpty(); s = d.Func.next()) {
            if (!s || d.FunV.isEmpty())
                break;
            if (Status c = verbas::ConverterCampo(d.FunV, campos::Descricao_da_verba, *opcao, true); !c)
                return MostrarFalha(this, c);
        }
        MostrarFalha(this, d.Func.gotoBookmark(atual));
    });
    bv->addWidget(converter);
    auto *adiantamento = new DbCheckBox(QStringLiteral("Este funcionário participa do Adiantamento de Salário"), verbas);
    // The box sits on the page of the items but belongs to the employee record, so it is bound to
    // m_fonteFunc and not to the source of the grid. It is not registered in m_controles, so
    // controle and the F2 search do not see it.
    adiantamento->bind(&m_fonteFunc, campos::ParticAdntmtSal);
    bv->addWidget(adiantamento);
    lv->addLayout(bv);
    m_paginas->addTab(verbas, QStringLiteral("&9- Verbas"));

    // 10: férias.
    auto *gradeFer = new DbGrid(m_paginas);
    // The table may have failed to open in the constructor. In that case the page still exists,
    // which keeps the tab positions the same, but its grid has no data.
    if (dm2.CFerias.isActive())
        gradeFer->setDataSource(&m_fonteFerias, {{campos::Competencia_SemAcento, QStringLiteral("Comp. 1")},
                                                 {campos::Competencia2, QStringLiteral("Comp. 2")},
                                                 {campos::PADE, QStringLiteral("Referência - Início")},
                                                 {campos::PAA, QStringLiteral("Referência - Término")},
                                                 {campos::PGDE, QStringLiteral("Férias - De")},
                                                 {campos::PGA, QStringLiteral("Férias - A")},
                                                 {campos::Maior_Remuneracao, QStringLiteral("Maior Remun.")},
                                                 {campos::Numero_de_Faltas, QStringLiteral("Faltas")}});
    m_paginas->addTab(gradeFer, QStringLiteral("10- &Férias"));

    // A página mostrada leva o cursor ao seu primeiro campo de trabalho; a 4 volta à
    // página interna dos salários, com o cursor na data.
    const auto focarGrade = [](DbGrid *grade) {
        // Keeps the current row when there is one and otherwise takes the first: with no current
        // cell the row is -1 and max turns it into 0. The column goes back to the first. A grid
        // with no model or no rows just receives the focus.
        if (grade->model() && grade->model()->rowCount() > 0)
            grade->setCurrentIndex(grade->model()->index(std::max(grade->currentIndex().row(), 0), 0));
        grade->setFocus();
    };
    // The numbers are tab positions, one less than the number in the title. Pages 2, 7 and 10,
    // positions 1, 6 and 9, have no case and leave the focus where Qt puts it.
    connect(m_paginas, &QTabWidget::currentChanged, this, [this, gradeDep, focarGrade](int i) {
        switch (i) {
        case 0: controle(campos::Nome)->setFocus(); break;
        case 2: controle(campos::Data_da_opcao)->setFocus(); break;
        case 3:
            // Changing the inner page emits its signal, which also sets the data source. If the
            // salaries are already the current inner page no signal comes, so the cursor has to be
            // placed directly in the other branch.
            if (m_historicos->currentIndex() != 0)
                m_historicos->setCurrentIndex(0);  // o sinal da página interna põe o cursor
            else
                controleHistorico(campos::Data)->setFocus();
            break;
        case 4: controle(campos::NovoCBO)->setFocus(); break;
        case 5: controle(campos::CAGEDTipoMovimentacao)->setFocus(); break;
        case 7: focarGrade(gradeDep); break;
        case 8: focarGrade(m_gradeVerbas); break;
        default: break;
        }
    });
    // A janela abre na página 1, com o cursor no nome.
    controle(campos::Nome)->setFocus();

    // Conferências ao sair dos campos.
    auto *codigo = controle(campos::Codigo_do_funcionario);
    m_checks->attach(codigo, [this](platform::ui::FieldExit &saida) -> Status {
        dados::TDM2 &d = *m_ctx.verbas.dm2;
        // The check reads the record and not the control, so the typed text is sent there first.
        // The checks below that use this call do it for the same reason, and stop if the text is
        // not accepted.
        if (Status s = m_fonteFunc.updateRecord(); !s)
            return s;
        if (!d.Func.isEditing())
            return {};
        const QString codigo = d.Func.field(campos::Codigo_do_funcionario).asString();
        // An empty code is let through here, so that the user can leave the field and fill in the
        // rest first. The beforePost handler set in the constructor refuses it when the record is
        // saved.
        if (codigo.isEmpty())
            return {};
        // The length counts the characters as stored, so "12" is refused and has to be typed with
        // its zeros, as "0012".
        if (codigo.size() != 4) {
            m_ctx.verbas.ui->mensagem(QStringLiteral("       Este código deve ter 4 caracteres.       "));
            return platform::ui::silentAbort();
        }
        // Duplicates are looked for only during an insertion. In an existing record the code is
        // locked by mostrarLinha, and the search would find the employee's own code.
        if (d.Func.state() == DatasetState::Insert) {
            const auto emUso =
                funcionarios::CodigoFuncionarioEmUso(d.Func, d.Func.field(campos::Codigo_da_empresa).asString(), codigo);
            // An error in the search is different from a free code: it goes back as a failure,
            // while a found code gives the message below.
            if (!emUso)
                return emUso.error();
            if (*emUso) {
                m_ctx.verbas.ui->mensagem(funcionarios::MensagemCodigoFuncionarioJaExiste());
                // The status stays successful and the focus is held by this call instead. The
                // typed code therefore remains in the field, ready to be corrected.
                saida.keepFocus();
            }
        }
        return {};
    });
    m_checks->attach(controle(campos::Data_de_admissao), [this](platform::ui::FieldExit &) -> Status {
        dados::TDM2 &d = *m_ctx.verbas.dm2;
        if (Status s = m_fonteFunc.updateRecord(); !s)
            return s;
        if (!d.Func.isEditing())
            return {};
        const QDate admissao = d.Func.field(campos::Data_de_admissao).asDate();
        // The option date is proposed from the admission only while it is empty. One already typed
        // is kept, even if the admission is changed later.
        if (d.Func.field(campos::Data_da_opcao).isNull() && admissao.isValid())
            d.Func.field(campos::Data_da_opcao).setAsDate(admissao);
        // O mês sindical proposto pela admissão; sem proposta (a contribuição depende
        // da autorização do empregado), fica o que o escritório informou.
        if (const QString mes = funcionarios::MesContribSindical(admissao); !mes.isEmpty())
            d.Func.field(campos::Mes_Contrib_Sindical).setAsString(mes);
        return {};
    });
    // Makes the exit check for one of the two sex fields. The names are captured by value because
    // the returned function is called long after this one has ended.
    const auto sexo = [this](const QString &deixado, const QString &outro) {
        return [this, deixado, outro](platform::ui::FieldExit &) -> Status {
            dados::TDM2 &d = *m_ctx.verbas.dm2;
            // The field that was left decides the other, which receives the opposite: leaving
            // "Masculino" marked clears "Feminino", and leaving it unmarked marks "Feminino".
            // Outside editing nothing is written, so just passing through the fields does not
            // change the record.
            if (d.Func.isEditing())
                d.Func.field(outro).setAsBool(!d.Func.field(deixado).asBool());
            return {};
        };
    };
    m_checks->attach(controle(campos::Sexo_Masculino), sexo(campos::Sexo_Masculino, campos::Sexo_Feminino));
    m_checks->attach(controle(campos::Sexo_Feminino), sexo(campos::Sexo_Feminino, campos::Sexo_Masculino));
    m_checks->attach(controle(campos::Carteira_Profissional), [this](platform::ui::FieldExit &) -> Status {
        dados::TDM2 &d = *m_ctx.verbas.dm2;
        if (Status s = m_fonteFunc.updateRecord(); !s)
            return s;
        // The second number is derived from the work card only while it is empty, so a value typed
        // on the CAGED page is not lost when the user passes through this field again.
        if (d.Func.isEditing() && d.Func.field(campos::Ctps2).isNull())
            d.Func.field(campos::Ctps2).setAsString(
                funcionarios::Ctps2DaCarteira(d.Func.field(campos::Carteira_Profissional).asString()));
        return {};
    });
    // Os documentos e a demissão são conferidos ao deixar o campo: a mensagem diz o
    // que está errado e o foco fica nele.
    const auto recusa = [this](const QString &campo, std::function<QString(platform::db::Dataset &)> regra) {
        m_checks->attach(controle(campo), [this, regra](platform::ui::FieldExit &) -> Status {
            dados::TDM2 &d = *m_ctx.verbas.dm2;
            if (Status s = m_fonteFunc.updateRecord(); !s)
                return s;
            if (!d.Func.isEditing())
                return {};
            const QString mensagem = regra(d.Func);
            if (mensagem.isEmpty())
                return {};
            m_ctx.verbas.ui->mensagem(mensagem);
            return platform::ui::silentAbort();
        });
    };
    recusa(campos::CPF, [](platform::db::Dataset &f) { return funcionarios::RecusaCPF(f.field(campos::CPF).asString()); });
    recusa(campos::PIS_PASEP,
           [](platform::db::Dataset &f) { return funcionarios::RecusaPIS(f.field(campos::PIS_PASEP).asString()); });
    recusa(campos::Tlfn,
           [](platform::db::Dataset &f) { return cadastros::RecusaTelefone(f.field(campos::Tlfn).asString()); });
    // The dismissal is judged together with the admission date, both read from the record after
    // the typed text was sent there. The rule runs on leaving the dismissal field.
    recusa(campos::Data_de_demissao, [](platform::db::Dataset &f) {
        return funcionarios::RecusaDemissao(f.field(campos::Data_de_admissao).asDate(),
                                            f.field(campos::Data_de_demissao).asDate());
    });
    // Ao entrar nos totais, as contas.
    const auto aoEntrarNoTotal = [this](const QString &campo, std::function<void(platform::db::Dataset &)> conta) {
        new AoEntrar(controle(campo), [this, conta] {
            dados::TDM2 &d = *m_ctx.verbas.dm2;
            if (d.Func.isEditing()) {
                platform::logFailure(m_fonteFunc.updateRecord(), u"Cadastro de funcionários: totais");
                conta(d.Func);
            }
        });
    };
    aoEntrarNoTotal(campos::ValeTransp_VlrTotlDia, funcionarios::TotaisValeTransporte);
    aoEntrarNoTotal(campos::ValeTransp_VlrTotlMes, funcionarios::TotaisValeTransporte);
    aoEntrarNoTotal(campos::ValeRef_VlrTotlMes, funcionarios::TotalValeRefeicao);
    // The sum needs the three salaries; if one is blank the total stays as it was. With 1.000,00,
    // 1.100,00 and 1.200,00 the field receives 3.300,00, and entering it again after a change
    // recalculates and replaces the value.
    aoEntrarNoTotal(campos::SomaTresUltmSal, [](platform::db::Dataset &f) {
        if (!f.field(campos::VlrAntePenSal).isNull() && !f.field(campos::VlrPenSal).isNull()
            && !f.field(campos::VlrUltmSal).isNull())
            f.field(campos::SomaTresUltmSal)
                .setAsCurrency(f.field(campos::VlrAntePenSal).asCurrency() + f.field(campos::VlrPenSal).asCurrency()
                               + f.field(campos::VlrUltmSal).asCurrency());
    });
    // The full name starts as a copy of the name only when it is blank, so a longer version typed
    // for the export is kept.
    aoEntrarNoTotal(campos::NomeCompleto, [](platform::db::Dataset &f) {
        if (f.field(campos::NomeCompleto).isNull())
            f.field(campos::NomeCompleto).setAsString(f.field(campos::Nome).asString());
    });
    // Applies only to those of these controls that are line edits; the cast gives null for the
    // others and they are skipped. A typed dot becomes a comma at the end of the text, so "7"
    // followed by a dot gives "7,". setText does not emit textEdited, so there is no loop.
    for (const QString &c : {QString(campos::Salario_Contratual), QString(campos::Salario_Base),
                             QString(campos::Horas_semanais), QString(campos::Horas_mensais), QString(campos::Horas_diarias)})
        if (auto *e = qobject_cast<QLineEdit *>(controle(c)))
            connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
                if (!t.contains(u'.'))
                    return;
                QString s = t;
                s.remove(u'.');
                e->setText(s + u',');
                e->setCursorPosition(e->text().size());
            });
    // Deixar alguns campos leva a outra página.
    const auto levaPara = [this](int pagina) {
        return [this, pagina](platform::ui::FieldExit &) -> Status {
            QTimer::singleShot(0, this, [this, pagina] { m_paginas->setCurrentIndex(pagina); });
            return {};
        };
    };
    // Na página da RAIS, só quem sai da página (não quem vai a outro campo dela) é
    // levado à página do CAGED.
    const auto saindoDaPaginaLevaPara = [this](int pagina) {
        return [this, pagina](platform::ui::FieldExit &saida) -> Status {
            // The destination is compared with the whole current tab. On the histories the tab is
            // the inner tab widget, so going from the leave dates to any control of either inner
            // page counts as staying.
            QWidget *atual = m_paginas->currentWidget();
            QWidget *destino = saida.destination();
            if (atual && destino && atual->isAncestorOf(destino))
                return {};
            QTimer::singleShot(0, this, [this, pagina] { m_paginas->setCurrentIndex(pagina); });
            return {};
        };
    };
    // The argument is the tab position, not the number in the title: 2 opens page 3, SEFIP and
    // FGTS; 4 opens page 5, RAIS; and 5 opens page 6, CAGED.
    m_checks->attach(controle(campos::Aviso_Previo_reduz_7_dias), levaPara(2));
    m_checks->attach(controleHistorico(campos::AfastamentoA), saindoDaPaginaLevaPara(4));
    m_checks->attach(controle(campos::RacaCor), saindoDaPaginaLevaPara(5));
    m_checks->attach(controle(campos::TipoDeficiencia), saindoDaPaginaLevaPara(5));

    auto *botaoPesquisa = new QPushButton(QStringLiteral("Pesquisar (F2)"), this);
    // Keeps Enter in a field from opening the search, which would happen if the dialog took this
    // button as its default.
    botaoPesquisa->setAutoDefault(false);
    corpo()->addWidget(botaoPesquisa, 0, Qt::AlignLeft);
    connect(botaoPesquisa, &QPushButton::clicked, this, [this] { pesquisarNome(); });
    // F2 pesquisa no campo atual; fora dos campos com pesquisa própria, pelo nome.
    auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    // The shortcut belongs to the window, so it works wherever the cursor is inside it. The field
    // is determined at the moment of the key, from the control that has the focus.
    connect(f2, &QShortcut::activated, this, [this] { pesquisarCampo(campoEmFoco()); });
    // O menu do botão direito dos campos com pesquisa: "&Pesquisa de campo" (o F2 é o
    // atalho da janela; o menu só o mostra).
    for (const QString &campo : {QString(campos::Nome), QString(campos::CodTomador), QString(campos::CNPJAssoc),
                                 QString(campos::CNPJSind), QString(campos::CNPJAssist), QString(campos::CNPJConf)}) {
        QWidget *w = controle(campo);
        if (!w)
            continue;
        // In a Qt action, the text after the tab is drawn in the shortcut column of the menu
        // without registering a key. Setting a real F2 here would compete with the shortcut of the
        // window, and Qt does not run either action when a key is ambiguous.
        auto *acao = new QAction(QStringLiteral("&Pesquisa de campo\tF2"), w);
        acao->setObjectName(QStringLiteral("PesquisadeCampo"));
        acao->setToolTip(QStringLiteral("Pesquisa no campo atual"));
        acao->setStatusTip(QStringLiteral("Pesquisa no campo atual"));
        connect(acao, &QAction::triggered, this, [this, campo] { pesquisarCampo(campo); });
        w->addAction(acao);
        w->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
}

QString TFuncionarios::campoEmFoco() const
{
    const QWidget *foco = QApplication::focusWidget();
    // The focus may be on a widget inside the field's control, so a descendant also counts as the
    // field. Only the controls of the employee record are searched: with the cursor in a history,
    // in a grid or on a button the result is empty, and pesquisarCampo then searches by name.
    for (const auto &[nome, w] : m_controles)
        if (w && foco && (w == foco || w->isAncestorOf(foco)))
            return nome;
    return {};
}

void TFuncionarios::pesquisarCampo(const QString &campo)
{
    dados::TDM2 &d = *m_ctx.verbas.dm2;
    const bool cnpj = campo == campos::CNPJAssoc || campo == campos::CNPJSind || campo == campos::CNPJAssist
                      || campo == campos::CNPJConf;
    // Anything that is neither the service taker nor one of the four union registrations goes to
    // the search by name, the empty field name included. The tests below therefore deal with just
    // these five fields.
    if (campo != campos::CodTomador && !cnpj) {
        pesquisarNome();
        return;
    }
    if (d.Func.isEmpty())
        return;
    if (campo == campos::CodTomador) {
        if (!m_ctx.pesquisarTomador)
            return;
        // The choice is made before the record goes into edit, so cancelling it leaves the
        // employee untouched and with nothing pending.
        const std::optional<QString> codigo = m_ctx.pesquisarTomador(this);
        if (!codigo)
            return;
        if (Status s = m_fonteFunc.edit(); !s)
            return MostrarFalha(this, s);
        d.Func.field(campos::CodTomador).setAsString(*codigo);
        return;
    }
    if (!m_ctx.escolherSindicato)
        return;
    if (Status s = m_fonteFunc.edit(); !s)
        return MostrarFalha(this, s);
    // This callback returns a plain text and not an optional, and the text is stored as it comes.
    // The same line serves the four union fields, because the field name is the one that was
    // searched.
    d.Func.field(campo).setAsString(m_ctx.escolherSindicato(this));
}

void TFuncionarios::pesquisarCBO()
{
    dados::TDM2 &d = *m_ctx.verbas.dm2;
    // The record goes into edit before the callback is called, since nothing is received back from
    // it here. With no employee the search still opens, but no record is put in edit.
    if (!d.Func.isEmpty())
        if (Status s = m_fonteFunc.edit(); !s)
            return MostrarFalha(this, s);
    if (m_ctx.pesquisarCBO)
        m_ctx.pesquisarCBO(this);
}

void TFuncionarios::imprimirCBO()
{
    if (m_ctx.imprimirCBO)
        m_ctx.imprimirCBO(this);
}

void TFuncionarios::paginaMostrada(int indice)
{
    // The header depends on the page, so it is refreshed first, before the navigator changes its
    // dataset.
    mostrarLinha();
    switch (indice) {
    case 3:
        // Entering page 4 starts with the salaries, in agreement with the focus handler in
        // montarPaginas, which brings the inner page back to 0. Moving to the leaves afterwards
        // changes the data source through the signal of the inner pages.
        setDataSource(&m_fonteSalarios);
        break;
    case 7:
        setDataSource(&m_fonteDependentes);
        break;
    case 8:
        setDataSource(&m_fonteVerbas);
        break;
    case 9:
        // As férias só se leem: o navegador fica como estava. As páginas 2 e 7
        // mostram campos do funcionário e ficam com ele, como as demais: o F10 e o
        // OK gravam o que se digitou nelas.
        break;
    default:
        // The navigator returns to the employees on the other pages, so that leaving a history
        // does not leave it moving through the rows of that history.
        setDataSource(&m_fonteFunc);
    }
}

// Brings the parts that are not bound controls into line with the current row: the header, the
// photo and the lock on the code. It changes no record, so it can be called as often as needed: at
// the start, on a page change and at each notice from the data source.
void TFuncionarios::mostrarLinha(bool comFoto)
{
    dados::TDM2 &d = *m_ctx.verbas.dm2;
    if (m_cabecalho) {
        m_cabecalho->setText(textoFunc(d.Func, campos::Codigo_do_funcionario) + QStringLiteral(" - ")
                             + textoFunc(d.Func, campos::Nome) + QStringLiteral("     Admissão: ")
                             + textoFunc(d.Func, campos::Data_de_admissao) + QStringLiteral("     Registro: ")
                             + textoFunc(d.Func, campos::Numero_Registro));
        // Index 2 is page 3. The first two pages do without the header; page 1 already has the
        // code, the name and the admission among its own fields.
        m_cabecalho->setVisible(m_paginas && m_paginas->currentIndex() >= 2);
    }
    if (m_foto && comFoto) {
        // A foto gravada, reduzida ao quadro; sem foto, o quadro vazio.
        QPixmap imagem;
        // Qt recognises the image format from the bytes. An empty field, bytes that it cannot read
        // or a table with no rows all leave the pixmap null, and the frame is then cleared, so the
        // photo of the previous employee does not stay on the screen.
        if (platform::db::Field *f = d.Func.findField(campos::Foto); f && !d.Func.isEmpty())
            imagem.loadFromData(f->value().toByteArray());
        if (imagem.isNull())
            m_foto->clear();
        else
            m_foto->setPixmap(imagem.scaled(m_foto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    auto *codigo = qobject_cast<QLineEdit *>(controle(campos::Codigo_do_funcionario));
    if (!codigo)
        return;
    // The code can be typed only while a new employee is being inserted. In an existing record it
    // stays locked, which the check on leaving the field counts on when it looks for duplicates
    // just during an insertion.
    LiberarCodigoRegistro(codigo, m_ctx.verbas.dm2->Func.state() == DatasetState::Insert);
}

bool TFuncionarios::temAlteracoesPendentes() const
{
    dados::TDM2 &d = *m_ctx.verbas.dm2;
    // Covers the same five tables as conjuntosEditaveis, and one pending row in any of them is
    // enough. The vacations are left out because this form does not edit them.
    return d.Func.isEditing() || d.Dependentes.isEditing() || d.FunV.isEditing() || m_ctx.dm1->SalAltr.isEditing()
           || m_ctx.dm1->Afastam.isEditing();
}

void TFuncionarios::pesquisarNome()
{
    // The search moves the same Func table that the form shows, and the histories follow it. With
    // a row still being edited that move would drag unsaved data along, so the search waits until
    // everything has been saved or cancelled.
    if (temAlteracoesPendentes()) {
        m_ctx.verbas.ui->mensagem(QStringLiteral("  Opção indisponível. Primeiramente grave os seus dados"));
        return;
    }
    {
        // The inner block makes the search window disappear before the filter is removed again, so
        // that its closing of the search comes first. The result of exec is not needed: the search
        // works on the shared table, so the form already stands on the row that was found.
        TPesquisaFuncionario pesquisa(*m_ctx.dm1, *m_ctx.verbas.dm2, this);
        pesquisa.exec();
    }
    // A pesquisa tira o filtro; o cadastro continua mostrando todos.
    MostrarFalha(this, funcionarios::TirarFiltroSituacao(m_ctx.verbas.dm2->Func));
}

void TFuncionarios::importarVerbas()
{
    const auto resposta = platform::ui::showMessage(
        this, platform::ui::MessageKind::Confirmation,
        QStringLiteral("Deseja importar as verbas de \"Padronização Geral de Verbas\"\rpara todos os funcionários?"),
        platform::ui::Button::Yes | platform::ui::Button::No | platform::ui::Button::Cancel);
    // Only Cancel gives up. No is an answer to the question about all the employees: the import
    // still happens, with false passed in place of true.
    if (resposta == platform::ui::Button::Cancel)
        return;
    m_ctx.verbas.ui->ampulheta(true);
    const Status s = funcionarios::ImportarVerbasPadrao(*m_ctx.verbas.dm2, resposta == platform::ui::Button::Yes);
    // The hourglass is turned off before the result is examined, so a failure message appears with
    // the normal cursor, and no path leaves the method with it on.
    m_ctx.verbas.ui->ampulheta(false);
    MostrarFalha(this, s);
}

void TFuncionarios::excluirVerbaAtual()
{
    platform::db::Table &v = m_ctx.verbas.dm2->FunV;
    if (!v.isActive() || v.isEmpty())
        return;
    // The question names the code and the description of the current row, so that the user can see
    // which item will go. In these messages the carriage return breaks the line.
    if (!m_ctx.verbas.ui->simCancelar(QStringLiteral("Confirma a exclusão da verba:\r") + v.field(campos::Codigo_da_verba).asString()
                                      + QStringLiteral(" - ") + v.field(campos::Descricao_da_verba).asString()))
        return;
    // A row is deleted only when the table is at rest; one that is being inserted or edited is
    // left as it is.
    if (v.state() == DatasetState::Browse)
        MostrarFalha(this, v.deleteRecord());
}

void TFuncionarios::excluirTodasVerbas()
{
    platform::db::Table &v = m_ctx.verbas.dm2->FunV;
    if (!v.isActive() || !m_ctx.verbas.ui->simCancelar(QStringLiteral("Confirma a exclusão das verbas")))
        return;
    // Uma linha pendente é descartada antes: a exclusão sempre termina.
    if (v.isEditing())
        MostrarFalha(this, v.cancel());
    // Each deletion removes the current row, and the loop ends when the employee has no items
    // left. Returning on a failure is essential: a row that cannot be deleted would keep the table
    // from becoming empty and the loop would not end.
    while (!v.isEmpty())
        if (Status s = v.deleteRecord(); !s)
            return MostrarFalha(this, s);
}

void TFuncionarios::excluirVerbasRepetidas()
{
    MostrarFalha(this, funcionarios::ExcluirVerbasRepetidas(*m_ctx.verbas.dm2));
}

void TFuncionarios::listarPISDuplicados()
{
    const auto linhas = funcionarios::ListarPISDuplicados(m_ctx.verbas.dm2->Func);
    if (!linhas)
        return MostrarFalha(this, linhas.error());
    if (linhas->isEmpty()) {
        m_ctx.verbas.ui->informar(QStringLiteral("Nenhum PIS duplicado foi encontrado."));
        return;
    }
    // One line per result, separated by carriage return and line feed, so that the text pastes
    // with its line breaks into Windows programs too. Nothing is placed on the clipboard when the
    // list is empty or the search fails.
    m_ctx.verbas.ui->copiarParaAreaTransferencia(linhas->join(QStringLiteral("\r\n")));
    m_ctx.verbas.ui->informar(QStringLiteral("Os resultados foram copiados para a área de transferência."));
}

void TFuncionarios::copiarCadastro()
{
    dados::TDM2 &d = *m_ctx.verbas.dm2;
    if (d.Func.isEmpty())
        return;
    const auto novo = m_ctx.verbas.ui->perguntar(QStringLiteral("Cópia de cadastro de funcionário"),
                                                 QStringLiteral("Informe o novo código do funcionário:"));
    // No value means that the user cancelled the question. The code typed is passed on as it is,
    // and it is CopiarFuncionario that accepts or refuses it.
    if (!novo)
        return;
    const Status s = funcionarios::CopiarFuncionario(d, *novo);
    if (!s) {
        // The refusal for a code already in use is recognised by its message, which comes from the
        // same function that is compared here. It is an ordinary answer to the user and appears as
        // information; other failures go through the error display. Rewording the message must be
        // done in that function.
        if (s.error().message == funcionarios::MensagemNovoCodigoJaExiste())
            m_ctx.verbas.ui->informar(s.error().message);
        else
            MostrarFalha(this, s);
        return;
    }
    m_ctx.verbas.ui->informar(QStringLiteral("Processo concluído."));
}

void TFuncionarios::reajustarSalarios()
{
    // The window receives its own copy of the context and works on the same tables, and exec
    // blocks this form until it is closed. Both the menu and the button on the salaries page come
    // through here.
    TFrmReajusteSalario janela(m_ctx, this);
    janela.exec();
}

void TFuncionarios::copiarVale(bool transporte)
{
    if (m_ctx.verbas.dm2->Func.isEmpty())
        return;
    if (!m_ctx.verbas.ui->simCancelar(
            transporte ? QStringLiteral("Deseja copiar as informações de vale transporte\r    para todos os funcionários cadastrados?")
                       : QStringLiteral("Deseja copiar as informações de vale refeição\r    para todos os funcionários cadastrados?")))
        return;
    // Values typed but not yet sent to the record are sent now, after the confirmation and before
    // the copy, so that the other employees receive what is on the screen. If a value is not
    // accepted, nothing is copied.
    if (Status s = m_fonteFunc.updateRecord(); !s)
        return MostrarFalha(this, s);
    // The flag picks which group of fields is copied, true for transport and false for meals, as
    // the two buttons of page 7 pass it. The success notice comes only after the copy has returned
    // without a failure.
    const Status s = funcionarios::CopiarValeParaTodos(*m_ctx.verbas.dm2,
                                                        transporte ? funcionarios::Vale::Transporte : funcionarios::Vale::Refeicao);
    if (!s)
        return MostrarFalha(this, s);
    m_ctx.verbas.ui->informar(QStringLiteral("Cópia realizada com sucesso."));
}

} // namespace folha::janelas
