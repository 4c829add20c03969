// O cadastro de empresas da folha.
#include "folha/cadastros/janelas/cadastroempresa.h"
#include "folha/cadastros/janelas/cadastrosauxiliares.h"

#include "common/regras/facilitadigitacao.h"
#include "common/tabelas/camposfolha.h"
#include "folha/cadastros/codigosgps.h"
#include "folha/cadastros/copiaempresafiscal.h"
#include "folha/cadastros/janelas/codigoregistro.h"
#include "folha/cadastros/janelas/listacodigo.h"
#include "folha/cadastros/janelas/perguntaaofechar.h"
#include "folha/cadastros/regrasempresafolha.h"
#include "folha/shell/competencia.h"
#include "platform/errors/abort.h"
#include "platform/errors/logfailure.h"
#include "platform/ui/command.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exitchecks.h"
#include "platform/ui/fieldcontrols.h"
#include "platform/ui/inputbox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/navigator.h"
#include "platform/ui/servicehooks.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace folha::janelas {

namespace {

namespace cf = folha::campos;
using platform::db::Dataset;
using platform::db::DatasetState;
using platform::ui::DataSource;
using platform::ui::Navigator;

// The kind decides two things: which control controleDoCampo() builds, and how montarPagina() and
// grade() lay it out. Codigo has no case of its own in controleDoCampo(), so it falls into the
// default and becomes a plain text box; the value exists so that montarPagina() can recognise that
// box and keep it in m_codigo. Grupo must be handled before controleDoCampo() is called, because
// it carries no field to bind.
enum class Tipo { Texto, Data, Valor, SimNao, Logico, Codigo, Lista, Opcoes, Grupo };

// Um campo de uma página: rótulo, campo e como aparece. Tipo::Grupo abre um quadro
// com o rótulo por título (sem campo); Tipo::Opcoes é um grupo de botões com o rótulo
// por título, cada item grava o seu número ("1", "2", ...).
struct DefCampo {
    // Points at a u"" literal, which lives as long as the program, so the struct can be copied
    // freely. A pointer to the data of a temporary QString would dangle here.
    const char16_t *rotulo;
    QString campo;
    // Entries that give just a label and a field become plain text boxes through this default, as
    // {u"Bairro", cf::Bairro} does.
    Tipo tipo = Tipo::Texto;
    // Read for Lista, where they are the rows of the combo box, and for Opcoes, where they are the
    // buttons. For Opcoes the order is part of the stored data, since the position gives the saved
    // number.
    QStringList itens = {};
    // The texts saved for a ticked and an unticked box, used by SimNao alone. Entries whose field
    // keeps another pair override both: Empresa_optante_Simples stores "True" and "False",
    // CAGED_Primeira_Declaracao stores "1" and "2". Because the struct is filled by position,
    // those entries pass an empty {} for itens first.
    QString marcado = QStringLiteral("S");
    QString desmarcado = QStringLiteral("N");
};

QString T(const char16_t *s) { return QString::fromUtf16(s); }

// Row 0 is a real choice here, "0 - MEI", and not a blank line. It stays selectable because the
// loop in controleDoCampo() that disables rows starts at row 1.
const QStringList kPorte = {QStringLiteral("0 - MEI: Micro Empreendedor Individual"), QStringLiteral("1 -  Microempresa"),
                            QStringLiteral("2 -  EPP"),
                            QStringLiteral("3 -  Empresa não classificada nos itens anteriores")};
const QStringList kCentralizacao = {QStringLiteral("0  -  Não centraliza"), QStringLiteral("1  -  Centralizadora"),
                                    QStringLiteral("2  -  Centralizada")};
// Os códigos de recolhimento do SEFIP com a descrição oficial (Manual da GFIP/SEFIP
// para usuários do SEFIP 8.4, tabela dos códigos de recolhimento); o campo guarda só
// o código.
const QStringList kCodRecSefip = [] {
    // Neighbouring literals without a comma between them are joined by the compiler into one row,
    // which is how the long descriptions are split over several source lines. The comma is
    // therefore what separates two codes: dropping one merges two rows into a single wrong entry
    // without a compile error.
    QStringList l;
    for (const char16_t *c : {
             u"115 - Recolhimento ao FGTS e informações à Previdência Social",
             u"130 - Recolhimento ao FGTS e informações à Previdência Social relativas ao trabalhador avulso portuário",
             u"135 - Recolhimento e/ou declaração ao FGTS e informações à Previdência Social relativas ao trabalhador "
             u"avulso não portuário",
             u"145 - Recolhimento ao FGTS de diferenças apuradas pela CAIXA",
             u"150 - Recolhimento ao FGTS e informações à Previdência Social de empresa prestadora de serviços com "
             u"cessão de mão-de-obra e empresa de trabalho temporário Lei nº 6.019/74, em relação aos empregados "
             u"cedidos, ou de obra de construção civil - empreitada parcial",
             u"155 - Recolhimento ao FGTS e informações à Previdência Social de obra de construção civil - empreitada "
             u"total ou obra própria",
             u"211 - Declaração para a Previdência Social de cooperativa de trabalho relativa aos contribuintes "
             u"individuais cooperados que prestam serviços a tomadores",
             u"307 - Recolhimento de parcelamento de débito com o FGTS",
             u"317 - Recolhimento de parcelamento de débito com o FGTS de empresa com tomador de serviços",
             u"327 - Recolhimento de parcelamento de débito com o FGTS priorizando os valores devidos aos trabalhadores",
             u"337 - Recolhimento de parcelamento de débito com o FGTS de empresas com tomador de serviços, "
             u"priorizando os valores devidos aos trabalhadores",
             u"345 - Recolhimento de parcelamento de débito com o FGTS relativo a diferença de recolhimento, "
             u"priorizando os valores devidos aos trabalhadores",
             u"418 - Recolhimento recursal para o FGTS",
             u"604 - Recolhimento ao FGTS de entidades com fins filantrópicos - Decreto-Lei nº 194, de 24/02/1967 "
             u"(competências anteriores a 10/1989)",
             u"608 - Recolhimento ao FGTS e informações à Previdência Social relativo a dirigente sindical",
             u"640 - Recolhimento ao FGTS para empregado não optante (competência anterior a 10/1988)",
             u"650 - Recolhimento ao FGTS e informações à Previdência Social relativo a Anistiados, Reclamatória "
             u"Trabalhista, Reclamatória Trabalhista com reconhecimento de vínculo, Acordo ou Dissídio ou Convenção "
             u"Coletiva, Comissão de Conciliação Prévia ou Núcleo Intersindical de Conciliação Trabalhista",
             u"660 - Recolhimento exclusivo ao FGTS relativo a Anistiados, Conversão de Licença Saúde em Acidente de "
             u"Trabalho, Reclamatória Trabalhista, Acordo ou Dissídio ou Convenção Coletiva, Comissão de Conciliação "
             u"Prévia ou Núcleo Intersindical de Conciliação Trabalhista"})
        l << QString::fromUtf16(c);
    return l;
}();
// Os códigos de pagamento da GPS com a descrição oficial, do arquivo que vem com o
// programa; sem ele, a lista fica vazia e o campo aceita o código digitado.
QStringList codigosGps()
{
    // Called from camposDaPagina(1), so the list is read when the second page is built, not at
    // program start. A read error is logged and turned into an empty list, which lets the window
    // open anyway.
    auto linhas = folha::cadastros::LinhasCodigosGps();
    if (!linhas) {
        platform::logFailure(platform::Status(linhas.error()), u"Cadastro de empresas: códigos da GPS");
        return {};
    }
    return *linhas;
}
// As ocorrências da SEFIP de sócios e autônomos, sob duas linhas de título que não se
// escolhem; a primeira linha, em branco, limpa o campo.
const QString kTituloUmVinculo = QStringLiteral("*** Com apenas um vínculo empregatício ***");
// Both titles begin with "***", the prefix controleDoCampo() looks for when it disables rows, so a
// new title needs the same start. They also have to stay above kOcorrencia: objects of one source
// file are initialised in the order they are defined, and the list copies these two strings while
// it is being built.
const QString kTituloMaisVinculos = QStringLiteral("*** Com mais de um vínculo empregatício ***");
// The two blank rows play different parts. The one at position 0 stays enabled and is the choice
// that clears the field; the one before the second title is just a separator and is disabled. Of
// the 12 rows, 9 can be chosen: the first blank and the codes 01 to 08.
const QStringList kOcorrencia = {
    QString(),
    kTituloUmVinculo,
    QStringLiteral("01 - Não exposto a agente nocivo"),
    QStringLiteral("02 - Exposto a agente nocivo (aposentadoria especial aos 15 anos de serviço)"),
    QStringLiteral("03 - Exposto a agente nocivo (aposentadoria especial aos 20 anos de serviço)"),
    QStringLiteral("04 - Exposto a agente nocivo (aposentadoria especial aos 25 anos de serviço)"),
    QString(),
    kTituloMaisVinculos,
    QStringLiteral("05 - Não exposto a agente nocivo"),
    QStringLiteral("06 - Exposto a agente nocivo (aposentadoria especial aos 15 anos de serviço)"),
    QStringLiteral("07 - Exposto a agente nocivo (aposentadoria especial aos 20 anos de serviço)"),
    QStringLiteral("08 - Exposto a agente nocivo (aposentadoria especial aos 25 anos de serviço)")};
// As categorias de trabalhador da SEFIP.
const QStringList kCategoria = [] {
    // As in the SEFIP code list above, a row ends at the comma, not at the end of the source line.
    QStringList l;
    for (const char16_t *c : {
             u"01 - Empregado.",
             u"02 - Trabalhador avulso.",
             u"03 - Trabalhador não vinculado ao RGPS, mas com direito ao FGTS.",
             u"04 - Empregado sob contrato de trabalho por prazo determinado (Lei nº 9.601/98).",
             u"05 - Contribuinte individual - Diretor não empregado com FGTS (Lei nº 8.036/90, art. 16).",
             u"06 - Empregado doméstico.",
             u"07 - Menor aprendiz (Lei nº 10.097/2000).",
             u"11 - Contribuinte individual - Diretor não empregado e demais empresários sem FGTS.",
             u"12 - Demais agentes públicos.",
             u"13 - Contribuinte individual - Trabalhador autônomo ou a este equiparado, inclusive o operador de "
             u"máquina, com contribuição sobre remuneração; trabalhador associado à cooperativa de produção.",
             u"14 - Contribuinte individual - Trabalhador autônomo ou a este equiparado, inclusive o operador de "
             u"máquina, com contribuição sobre salário-base.",
             u"15 - Contribuinte individual - Transportador autônomo, com contribuição sobre remuneração.",
             u"16 - Contribuinte individual - Transportador autônomo, com contribuição sobre salário-base.",
             u"17 - Contribuinte individual - Cooperado que presta serviços a empresas contratantes de cooperativa "
             u"de trabalho.",
             u"18 - Contribuinte individual - Transportador cooperado que presta serviços a empresas contratantes "
             u"de cooperativa de trabalho.",
             u"19 - Agente político.",
             u"20 - Servidor público ocupante, exclusivamente, de cargo em comissão, servidor ocupante de cargo "
             u"temporário.",
             u"21 - Servidor público titular de cargo efetivo, magistrado, membro do Ministério Público e do "
             u"Tribunal e Conselho de Contas.",
             u"22 - Contribuinte individual - contratado por contribuinte individual, por produtor rural pessoa "
             u"física, por missão diplomática e repartição consular de carreira estrangeiras.",
             u"23 - Contribuinte individual - Transportador autônomo contratado por contribuinte individual, por "
             u"produtor rural pessoa física, por missão diplomática e repartição consular de carreira estrangeiras.",
             u"24 - Contribuinte individual - Cooperado que presta serviços a entidade beneficente de assistência "
             u"social isenta da cota patronal ou para pessoa física, por intermédio da cooperativa de trabalho.",
             u"25 - Contribuinte individual - Transportador cooperado que presta serviços a entidade beneficente de "
             u"assistência social isenta da cota patronal ou para pessoa física, por intermédio da cooperativa de "
             u"trabalho.",
             u"26 - Dirigente sindical, em relação ao adicional pago pelo sindicato; magistrado classista temporário "
             u"da Justiça do Trabalho; magistrado dos Tribunais Regionais Eleitorais, com relação ao adicional pago "
             u"pelo órgão público."})
        l << QString::fromUtf16(c);
    return l;
}();
// Os códigos de movimentação da SEFIP, o código com dois caracteres.
const QStringList kCodMov = [] {
    // One-letter codes are padded with a blank, so the dash sits at the same position in "H  -
    // Rescisão" and "I1 - Rescisão". Keep the padding when adding a code, since the code takes two
    // characters.
    QStringList l;
    for (const char16_t *c : {
             u"H  - Rescisão, com justa causa, por iniciativa do empregador",
             u"I1 - Rescisão, sem justa causa, por iniciativa do empregador",
             u"I2 - Rescisão por culpa recíproca ou força maior",
             u"I3 - Rescisão por término do contrato a termo",
             u"I4 - Rescisão, sem justa causa, do contrato de trabalho do empregado doméstico",
             u"J  - Rescisão do contrato de trabalho por iniciativa do empregado",
             u"K  - Rescisão a pedido do empregado ou por iniciativa do empregador, com justa causa, no caso de "
             u"empregado não optante, com menos de um ano de serviço",
             u"L  - Outros motivos de rescisão do contrato de trabalho",
             u"M  - Mudança de regime estatutário",
             u"N1 - Transferência de empregado para outro estabelecimento da mesma empresa",
             u"N2 - Transferência de empregado para outra empresa que tenha assumido os encargos trabalhistas",
             u"O1 - Afastamento temporário por motivo de acidente do trabalho, por período superior a 15 dias",
             u"O2 - Novo afastamento temporário em decorrência do mesmo acidente do trabalho",
             u"O3 - Afastamento temporário por motivo de acidente do trabalho, por período igual ou inferior a 15 "
             u"dias",
             u"P1 - Afastamento temporário por motivo de doença, por período superior a 15 dias",
             u"P2 - Novo afastamento temporário em decorrência da mesma doença, dentro de 60 dias contados da "
             u"cessação do afastamento anterior",
             u"P3 - Afastamento temporário por motivo de doença, por período igual ou inferior a 15 dias",
             u"Q1 - Afastamento temporário por motivo de licença-maternidade (120 dias)",
             u"Q2 - Prorrogação do afastamento temporário por motivo de licença-maternidade",
             u"Q3 - Afastamento temporário por motivo de aborto não criminoso",
             u"Q4 - Afastamento temporário por motivo de licença-maternidade decorrente de adoção ou guarda "
             u"judicial de criança até 1 (um) ano de idade (120 dias)",
             u"Q5 - Afastamento temporário por motivo de licença-maternidade decorrente de adoção ou guarda "
             u"judicial de criança a partir de 1 (um) ano até 4 (quatro) anos de idade (60 dias)",
             u"Q6 - Afastamento temporário por motivo de licença-maternidade decorrente de adoção ou guarda "
             u"judicial de criança a partir de 4 (quatro) anos até 8 (oito) anos de idade (30 dias)",
             u"R  - Afastamento temporário para prestar serviço militar",
             u"S2 - Falecimento",
             u"S3 - Falecimento motivado por acidente de trabalho",
             u"U1 - Aposentadoria",
             u"U3 - Aposentadoria por invalidez",
             u"W  - Afastamento temporário para exercício de mandato sindical",
             u"X  - Licença sem vencimentos",
             u"Y  - Outros motivos de afastamento temporário",
             u"Z1 - Retorno de afastamento temporário por motivo de licença-maternidade",
             u"Z2 - Retorno de afastamento temporário por motivo de acidente do trabalho",
             u"Z3 - Retorno de novo afastamento temporário em decorrência do mesmo acidente do trabalho",
             u"Z4 - Retorno de afastamento temporário por motivo de prestação de serviço militar",
             u"Z5 - Outros retornos de afastamento temporário e/ou licença",
             u"Z6 - Retorno de afastamento temporário por motivo de acidente do trabalho, por período igual ou "
             u"inferior a 15 dias"})
        l << QString::fromUtf16(c);
    return l;
}();

// A lista de uma tabela de referência ao lado do código: mostra o nome, grava o código.
class ComboTabela : public platform::ui::DbComboBox {
public:
    // The rows are copied once, when the control is built, so later changes to the reference table
    // do not appear in an open window. The loop moves the table's own cursor and leaves it at the
    // end. A null or closed table gives an empty list instead of an error, and a failed move ends
    // the loop with the rows read so far.
    ComboTabela(Dataset *tabela, const QString &codigo, const QString &nome, QWidget *pai)
        : DbComboBox(pai)
    {
        if (!tabela || !tabela->isActive())
            return;
        for (platform::Status s = tabela->first(); s && !tabela->eof(); s = tabela->next())
            addItem(tabela->field(nome).asString().trimmed(), tabela->field(codigo).asString().trimmed());
    }

protected:
    // The code is trimmed here just as it was when the rows were loaded, so a value padded with
    // blanks still finds its row. A null or empty field selects nothing, and so does a code
    // missing from the table: findData() then returns -1, which setCurrentIndex() takes as no
    // selection. Merely showing such a code does not alter the field.
    void showValue(platform::db::Field *f) override
    {
        const QString codigo = f && !f->isNull() ? f->asString().trimmed() : QString();
        setCurrentIndex(codigo.isEmpty() ? -1 : findData(codigo));
    }
    // Saves the code kept as the row's data, not the visible name. With no row selected,
    // currentData() is an invalid QVariant and its text is empty, so the field receives an empty
    // text.
    platform::Status storeValue(platform::db::Field &f) override
    {
        if (!f.setAsString(currentData().toString()))
            return f.dataset().lastError();
        return {};
    }
};

// Um ponto digitado num valor vira uma vírgula no fim do texto.
std::pair<QString, int> virgulaNoFim(const QString &texto, int cursor)
{
    // Acts just when the character left of the cursor is a dot, that is, right after one was
    // typed; other edits return unchanged. The range test comes first because at() must not be
    // called outside the text.
    if (cursor <= 0 || cursor > texto.size() || texto.at(cursor - 1) != QLatin1Char('.'))
        return {texto, cursor};
    // The dot is removed wherever it was typed, and the comma goes to the end. With "12.5" and the
    // cursor at 3, the character at index 2 is the dot, so "125" is handed to
    // TextoComVirgulaNoFim(). The cursor then goes to the end of the returned text, ready for the
    // decimals.
    QString sem = texto;
    sem.remove(cursor - 1, 1);
    const QString com = folha::cadastros::TextoComVirgulaNoFim(sem);
    return {com, static_cast<int>(com.size())};
}

// Describes pages 0 to 3 in display order; the partner and self-employed pages are built by
// grade(). The order also sets the initial Tab order, because the controls are created in this
// sequence. A page may begin without a Grupo entry, as 2 and 3 do: montarPagina() then opens an
// untitled box for the first field. An unknown page number gives an empty list.
std::vector<DefCampo> camposDaPagina(int pagina)
{
    switch (pagina) {
    case 0:
        return {
            {u" Dados p/ Cálculo ", {}, Tipo::Grupo},
            {u"Código", cf::Codigo, Tipo::Codigo},
            {u"Razão Social", cf::Razao_Social},
            {u"Tipo Inscrição", cf::TipodeInscricaoResp, Tipo::Lista, ItensTipoInscricao()},
            {u"CNPJ/MF", cf::CGC_MF},
            {u"CEI/INSS", cf::CEI_INSS},
            {u"Código FPAS", cf::Codigo_FPAS},
            {u"Código Terceiros", cf::Codigo_Terceiros},
            {u"Código SAT", cf::Codigo_SAT},
            {u"Porte da empresa", cf::Porte_da_empresa, Tipo::Lista, kPorte},
            {u" Percentuais p/ Cálculo da Gps (Não usar sinal de percentagem: %) ", {}, Tipo::Grupo},
            {u"Empresa", cf::Percentual_de_Empregador, Tipo::Valor},
            {u"Empregador/Autonômo", cf::Percentual_de_Autonomos, Tipo::Valor},
            {u"Terceiros", cf::Percentual_de_Terceiros, Tipo::Valor},
            {u"SAT", cf::Percentual_de_SAT, Tipo::Valor},
            {u"Empresa optante pelo Simples", cf::Empresa_optante_Simples, Tipo::SimNao, {}, QStringLiteral("True"),
             QStringLiteral("False")},
            {u"Participa do PAT", cf::ParticipaPAT, Tipo::SimNao},
            {u"Empresa Inativa?", cf::EmpresaInativa, Tipo::SimNao},
            {u" Endereço ", {}, Tipo::Grupo},
            {u"Endereço", cf::Endereco},
            {u"Número", cf::Numero},
            {u"Complemento", cf::Complemento},
            {u"Bairro", cf::Bairro},
            {u"Município", cf::Municipio},
            {u"UF", cf::UF},
            {u"Cep", cf::Cep},
            {u"Caixa Postal", cf::Caixa_Postal},
            {u"Telefone (ex.: 011 3333-4444)", cf::Telefone},
            {u"Fax", cf::Fax},
            {u"Celular Principal", cf::Celular},
            {u"Email (Até 250 caracteres)", cf::Correio_Eletronico},
            {u"Inscrição Estadual", cf::Inscricao_Estadual},
            {u"Inscrição Municipal", cf::Inscricao_Municipal},
            {u"Pessoa p/ Contato", cf::Pessoa_p_Contato},
            {u"Nome Fantasia", cf::Nome_Fantasia},
            {u"Capital Nominal", cf::Capital_Nominal, Tipo::Valor},
            {u"Capital Integralizado", cf::Capital_Integralizado, Tipo::Valor},
            {u"Data reg.Junta Com.", cf::Data_de_reg_na_Junta, Tipo::Data},
            {u"NIRE", cf::NIRC},
        };
    case 1:
        return {
            {u" Dados para Sefip/Fgts e outros programas ", {}, Tipo::Grupo},
            {u"Exporta para Sefip/Grrf", cf::FGTS_em_disquete, Tipo::Logico},
            {u"Endereço alterado", cf::IndicadorAlteracaoEnd, Tipo::Logico},
            {u"Cnae alterado", cf::IndicadorAlteracaoCnae, Tipo::Logico},
            {u"Código Empresa Caixa", cf::FGTS_Conta_da_Empresa},
            {u"FGTS Banco", cf::FGTS_Banco},
            {u"Agência/UF", cf::FGTS_Agencia},
            {u"FGTS Código Agência", cf::FGTS_Codigo_Agencia},
            {u"Código de Centralização", cf::FGTS_Cod_Central_Rec, Tipo::Lista, kCentralizacao},
            {u"Código da Sefip", cf::CodRecSefip, Tipo::Lista, kCodRecSefip},
            {u"Código da Gps", cf::CodigoGps, Tipo::Lista, codigosGps()},
            {u"Ramo de atividade", cf::Ramo_de_atividade},
            {u" Dados para o WebVorn", {}, Tipo::Grupo},
            {u"Cód. Empresa no WebVorn", cf::CodgEmprRedoZazo},
            {u"Exporta imagem no formato jpg? (S/N)", cf::ExptImgRedoZazo},
            {u" Dados para rescisão ", {}, Tipo::Grupo},
            {u"Documento: Cpf/Rg", cf::RespResc_CPF},
            {u"Nome do empregador ou preposto", cf::RespResc_Nome},
            {u"Cargo", cf::RespResc_Cargo},
        };
    case 2:
        return {
            {u"Exporta para Rais", cf::RAIS_em_disquete, Tipo::Logico},
            {u"Cód. Mun.", cf::RAIS_Cod_Municipio},
            {u"Database", cf::RAIS_Database},
            {u"Prefixo", cf::RAIS_Prefixo},
            {u"RAIS Proprietários", cf::RAIS_Proprietarios},
            {u"CNAE", cf::CNAE7},
            {u"Cód. da natureza jurídica", cf::Cod_da_natureza_juridica},
            {u"CNPJ Contrib. Assoc.", cf::CNPJAssoc},
            {u"Vlr. Taxa Assoc.", cf::VlrAssoc, Tipo::Valor},
            {u"CNPJ Sindical", cf::CNPJSind},
            {u"Vlr. Sindical", cf::VlrSind, Tipo::Valor},
            {u"CNPJ Contrib. Assist.", cf::CNPJAssist},
            {u"Vlr. Assistencial", cf::VlrAssist, Tipo::Valor},
            {u"CNPJ Conf.", cf::CNPJConf},
            {u"Vlr. Confed.", cf::VlrConf, Tipo::Valor},
            {u"Teve Atividades no ano-base", cf::AtivSindAnoBase, Tipo::SimNao},
            {u"Informação Exclusiva da empresa", cf::InformacaoExclusiva},
        };
    case 3:
        return {
            {u"Exporta para Caged - Cadastro Geral de Empregados e Desempregados", cf::CAGED_em_disquete,
             Tipo::Logico},
            {u"É a primeira declaração", cf::CAGED_Primeira_Declaracao, Tipo::SimNao, {}, QStringLiteral("1"),
             QStringLiteral("2")},
            {u" Alteração ", cf::CAGED_Alteracao, Tipo::Opcoes,
             {QStringLiteral("Nada a alterar"), QStringLiteral("Alterar dados cadastrais"),
              QStringLiteral("Estabelecimento encerrando atividades (fechamento)")}},
        };
    default:
        return {};
    }
}


// O controle de um campo, ligado à fonte dada: data com a barra posta ao digitar, valor
// com o ponto que vira vírgula, caixa de marcar, grupo de botões, lista ou texto.
QWidget *controleDoCampo(const DefCampo &d, DataSource *fonte, QWidget *pai)
{
    // Two pointers to the same object: the layout code needs it as a QWidget, while bind() belongs
    // to FieldControl. Each case has to set both, since the common bind() call after the switch
    // uses controle without testing it.
    QWidget *w = nullptr;
    platform::ui::FieldControl *controle = nullptr;
    switch (d.tipo) {
    // The typing aid inserts the separators while the user types, and the pivot decides the
    // century of a two-digit year. Both are set before the control is bound, so they already apply
    // to the first value edited.
    case Tipo::Data: {
        auto *e = new platform::ui::DbDateEdit(pai);
        e->setTypingAid(comum::BarraDaDataNoCampo);
        e->setShortYearPivot(shell::kPivoAnoCurto);
        controle = e;
        w = e;
        break;
    }
    case Tipo::SimNao:
    // Both kinds are check boxes and differ in what the field stores. SimNao writes one of two
    // texts taken from the entry; Logico keeps the check box's own values. Giving a text field the
    // kind Logico would leave marcado and desmarcado unused.
    case Tipo::Logico: {
        auto *c = new platform::ui::DbCheckBox(T(d.rotulo), pai);
        if (d.tipo == Tipo::SimNao)
            c->setTextValues(d.marcado, d.desmarcado);
        controle = c;
        w = c;
        break;
    }
    case Tipo::Opcoes: {
        // The stored number is the position plus one. For CAGED_Alteracao, "Nada a alterar" is at
        // index 0 and stores "1", "Alterar dados cadastrais" stores "2" and the closing of the
        // establishment stores "3". Inserting an option in the middle would change the meaning of
        // records already saved.
        std::vector<std::pair<QString, QString>> opcoes;
        for (int i = 0; i < d.itens.size(); ++i)
            opcoes.emplace_back(d.itens[i], QString::number(i + 1));
        auto *g = new platform::ui::DbRadioGroup(T(d.rotulo), opcoes, pai);
        controle = g;
        w = g;
        break;
    }
    case Tipo::Lista: {
        auto *c = new ComboCodigo(pai);
        // The rows must go in before any are disabled below, and in the same order as d.itens,
        // because the loop uses the index of the list as the row of the model.
        c->addItems(d.itens);
        // As descrições longas não alargam a página: a lista aberta as mostra inteiras.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        // Together with the size policy above, this makes the width follow a fixed 24 characters
        // instead of the longest description, some of which run to several lines of source.
        c->setMinimumContentsLength(24);
        // As linhas de título, a linha em branco que separa os grupos e a linha a mais
        // de uma descrição longa não se escolhem.
        if (auto *modelo = qobject_cast<QStandardItemModel *>(c->model()))
            for (int i = 1; i < d.itens.size(); ++i)
                if (d.itens[i].isEmpty() || d.itens[i].startsWith(QStringLiteral("***"))
                    || folha::cadastros::ContinuacaoCodigoGps(d.itens[i]))
                    modelo->item(i)->setEnabled(false);
        controle = c;
        w = c;
        break;
    }
    default: {
        // Also serves Tipo::Codigo; just the value kind gets the typing aid that handles the
        // decimal comma.
        auto *e = new platform::ui::DbLineEdit(pai);
        if (d.tipo == Tipo::Valor)
            e->setTypingAid(virgulaNoFim);
        controle = e;
        w = e;
        break;
    }
    }
    // Binding comes last, when the combo rows, the option buttons and the check box texts are
    // already in place, so the first value shown can be matched against them.
    controle->bind(fonte, d.campo);
    return w;
}

// Os quadros de um sócio (autônomo) abaixo da grade: o endereço e os dados para o cálculo.
std::vector<DefCampo> camposDoDetalhe(bool socio)
{
    // Both lists have to start with a Grupo entry: grade() adds the fields to the form that entry
    // creates and has no fallback for a field that comes first. The first group must also remain
    // the address, because grade() gives a minimum width to the fields of box number 1. The two
    // lists look alike but differ in fields, such as Valor_Retirada for a partner and
    // Valor_do_Servico for a self-employed worker.
    if (socio)
        return {
            {u" Endereço do sócio ", {}, Tipo::Grupo},
            {u"&Endereço", cf::Endereco},
            {u"Bairro", cf::Bairro},
            {u"Cep", cf::Cep},
            {u"Cidade", cf::Cidade},
            {u"UF", cf::UF},
            {u"Nascimento", cf::Data_de_nascimento, Tipo::Data},
            {u"Admissão", cf::Data_p_pagto_do_socio, Tipo::Data},
            {u" Dados para Cálculo ", {}, Tipo::Grupo},
            {u"Qtde. dependente", cf::Qtde_dependente},
            {u"Classe INSS", cf::Classe_INSS},
            {u"Retirada ProLabore", cf::Valor_Retirada, Tipo::Valor},
            {u"Nº Sal. Mín.", cf::Retirada_em_no_Sal_Min, Tipo::Valor},
            {u"Categoria", cf::Categoria, Tipo::Lista, kCategoria},
            {u"Ocorrência", cf::Ocorrencia, Tipo::Lista, kOcorrencia},
            {u"Calcula INSS", cf::CalcInss, Tipo::Logico},
            {u"Calcula FGTS", cf::CalcFgts, Tipo::Logico},
            {u"Código de movimentação", cf::CodMov, Tipo::Lista, kCodMov},
            {u"Afast. Dt. Inicial", cf::AfastDe, Tipo::Data},
            {u"Afast. Dt. Final", cf::AfastA, Tipo::Data},
            {u"Dt. Opção Fgts", cf::DtOpcao, Tipo::Data},
            {u"Data de Saída", cf::DtSaida, Tipo::Data},
            {u"Calcula Prolabore sobre Nº Sal. Mín. (e não sobre o valor informado em Retirada Prolabore)",
             cf::Calc_SobreNumSal, Tipo::Logico},
        };
    return {
        {u" Endereço do autonômo ", {}, Tipo::Grupo},
        {u"&Endereço", cf::Endereco},
        {u"Bairro", cf::Bairro},
        {u"Cep", cf::Cep},
        {u"Cidade", cf::Cidade},
        {u"UF", cf::UF},
        {u"Data de nascimento", cf::Data_de_nascimento, Tipo::Data},
        {u" Dados para Cálculo ", {}, Tipo::Grupo},
        {u"Qtde. dependente", cf::Qtde_dependente},
        {u"Classe INSS", cf::Classe_INSS},
        {u"Valor do Serviço", cf::Valor_do_Servico, Tipo::Valor},
        {u"Nº Sal. Mín.", cf::Servico_em_no_Sal_Min, Tipo::Valor},
        {u"Profissão", cf::Profissao},
        {u"Categoria", cf::Categoria, Tipo::Lista, kCategoria},
        {u"Calcula INSS", cf::CalcInss, Tipo::Logico},
        {u"Ocorrência", cf::Ocorrencia, Tipo::Lista, kOcorrencia},
        {u"Calcula FGTS", cf::CalcFgts, Tipo::Logico},
        {u"Código de movimentação", cf::CodMov, Tipo::Lista, kCodMov},
        {u"Afast. Dt. Inicial", cf::AfastDe, Tipo::Data},
        {u"Afast. Dt. Final", cf::AfastA, Tipo::Data},
        {u"Dt. Opção Fgts", cf::DtOpcao, Tipo::Data},
    };
}

} // namespace

// Stores the pointers to the datasets and takes over the services, then builds the whole window.
// The empresas dataset is required, since montar() reads its state; socios and autonomos may be
// null, and their pages then show just the heading. The data sources and m_verificacoes are
// created before montar() because the page builders bind controls to the former and attach exit
// checks to the latter.
TCadastraEmpresa::TCadastraEmpresa(QWidget *parent, ConjuntosCadastroEmpresaFolha conjuntos,
                                   ServicosCadastroEmpresaFolha servicos)
    : QDialog(parent), m_c(conjuntos), m_s(std::move(servicos))
{
    // Registers by name which optional services were supplied; an empty std::function converts to
    // false.
    platform::ui::declareHooks(this, {{"pesquisarEmpresa", bool(m_s.pesquisarEmpresa)},
                                      {"escolherSindicato", bool(m_s.escolherSindicato)},
                                      {"pesquisarCBO", bool(m_s.pesquisarCBO)},
                                      {"importarSefip", bool(m_s.importarSefip)},
                                      {"verificarReferencias", bool(m_s.verificarReferencias)},
                                      {"converterTexto", bool(m_s.converterTexto)},
                                      {"aberto", bool(m_s.aberto)}});
    setWindowTitle(QStringLiteral("Vorn"));
    setObjectName(QStringLiteral("TCadastraEmpresa"));
    m_fonteEmpresas = new DataSource(m_c.empresas, this);
    if (m_c.socios)
        m_fonteSocios = new DataSource(m_c.socios, this);
    if (m_c.autonomos)
        m_fonteAutonomos = new DataSource(m_c.autonomos, this);
    // Esc e o fechamento perguntam uma vez só, pelas três tabelas, no reject() da
    // janela ("Deseja salvar estes dados?": Sim grava, Não descarta, Cancelar fica).
    for (DataSource *f : {m_fonteEmpresas, m_fonteSocios, m_fonteAutonomos})
        if (f)
            f->setWindowLeave([] { return platform::Status{}; });
    m_verificacoes = new platform::ui::ExitChecks(this);
    montar();
}

TCadastraEmpresa::~TCadastraEmpresa() = default;

// Builds the window in an order that matters: the navigator first, then the pages, which fill
// m_controles and m_codigo, and after them the code that looks those controls up. The steps that
// jump between pages, filter keys of the text boxes and lock the company code all depend on the
// pages being there.
void TCadastraEmpresa::montar()
{
    auto *layout = new QVBoxLayout(this);
    auto *barra = new QMenuBar(this);
    layout->setMenuBar(barra);
    QMenu *arquivo = barra->addMenu(QStringLiteral("&Arquivo"));
    // Makes one menu entry whose function runs through runCommand(), so the Status it returns is
    // dealt with there. The function is copied into the connection and outlives this call. The
    // action is also kept in m_acoes under its full caption, "&" included, so changing a caption
    // changes its key.
    const auto item = [this](QMenu *menu, const QString &legenda, const QKeySequence &tecla,
                             std::function<platform::Status()> f) {
        QAction *a = menu->addAction(legenda);
        a->setShortcut(tecla);
        connect(a, &QAction::triggered, this, [this, f] { platform::ui::runCommand(this, f); });
        m_acoes.insert(legenda, a);
        return a;
    };
    // Turns a navigator action into the parameterless function that item() expects. The value
    // travels as an int because navegar() takes one and casts it back.
    const auto acaoRegistro = [this](Navigator::Action a) { return [this, a] { return navegar(static_cast<int>(a)); }; };
    item(arquivo, QStringLiteral("&Primeiro registro"), QKeySequence(Qt::CTRL | Qt::Key_Home),
         acaoRegistro(Navigator::Action::First));
    item(arquivo, QStringLiteral("Registro &anterior"), QKeySequence(Qt::Key_PageUp), acaoRegistro(Navigator::Action::Prior));
    item(arquivo, QStringLiteral("Próximo &registro"), QKeySequence(Qt::Key_PageDown), acaoRegistro(Navigator::Action::Next));
    item(arquivo, QStringLiteral("Últi&mo registro"), QKeySequence(Qt::CTRL | Qt::Key_End), acaoRegistro(Navigator::Action::Last));
    arquivo->addSeparator();
    item(arquivo, QStringLiteral("&Inclui um registro"), QKeySequence(Qt::CTRL | Qt::Key_Insert),
         acaoRegistro(Navigator::Action::Insert));
    item(arquivo, QStringLiteral("&Exclui registro atual"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
         acaoRegistro(Navigator::Action::Delete));
    item(arquivo, QStringLiteral("&Grava alterações"), QKeySequence(Qt::CTRL | Qt::Key_G), acaoRegistro(Navigator::Action::Post));
    // Alt+C é do item: desfaz o que se digitou no registro da página e a janela fica.
    item(arquivo, QStringLiteral("&Cancela alterações"), QKeySequence(Qt::ALT | Qt::Key_C),
         acaoRegistro(Navigator::Action::Cancel));
    arquivo->addSeparator();
    item(arquivo, QStringLiteral("Converter caracteres da razão social (Todos Registros)"), {},
         [this] { return ConverterRazoesSociais(); });
    // The handler calls the service without testing it. Disabling the entry below is what prevents
    // a call to an empty std::function, which would throw; a disabled QAction does not fire, by
    // mouse or by shortcut.
    QAction *sefip = item(arquivo, QStringLiteral("Importar cadastro do arquivo Sefip"), {}, [this] {
        m_s.importarSefip(this);
        return platform::Status{};
    });
    sefip->setEnabled(static_cast<bool>(m_s.importarSefip));
    QMenu *correcoes = arquivo->addMenu(QStringLiteral("Correções"));
    // Same arrangement as the Sefip entry: the action is enabled just when the service exists, so
    // its handler can call it directly.
    QAction *ref = item(correcoes, QStringLiteral("Verificar campo referência Folha/Férias/Rescisão"), {},
                        [this] { return m_s.verificarReferencias(this); });
    ref->setEnabled(static_cast<bool>(m_s.verificarReferencias));
    AdicionarCalculadoraECalendario(this, arquivo);

    auto *titulo = new QLabel(QStringLiteral("Empresas"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    titulo->setFont(f);
    layout->addWidget(titulo);

    auto *consulta = new QGroupBox(QStringLiteral(" Consulta / Atualização "), this);
    auto *lc = new QHBoxLayout(consulta);
    m_navegador = new Navigator(consulta);
    m_navegador->setObjectName(QStringLiteral("DBNavigator1"));
    m_navegador->setDataSource(m_fonteEmpresas);
    // Runs before an action of the navigator buttons. The menu entries do not pass through here,
    // since navegar() works on the dataset itself, so the rereading of codigos appears in both
    // places and a change to one usually belongs in the other as well.
    m_fonteEmpresas->setBeforeAction([this](Navigator::Action a) -> platform::Status {
        // Incluir uma empresa: o código recebe o foco; a segunda visão do cadastro é relida.
        if (a == Navigator::Action::Insert && m_navegador && fonteDaPagina() == m_fonteEmpresas) {
            // codigoSaindo() compares the typed code with this second view, so it is closed and
            // reopened to include the companies saved since the last opening. If reopening fails,
            // the failure is logged and the inclusion goes on.
            m_c.codigos->close();
            platform::logFailure(m_c.codigos->open(), u"Cadastro de empresas: releitura dos códigos");
            m_paginas->setCurrentIndex(0);
        }
        // The page's own dataset decides which record is being asked about. Returning the answer
        // as the Status is what lets a refusal stop the action.
        return Navigator::recordConfirmations(*fonteDaPagina()->dataset(), a, this);
    });
    // The focus waits for the end of the action because the code box follows the dataset's state,
    // and the Insert state does not exist yet while the step before the action runs.
    connect(m_navegador, &Navigator::actionDone, this, [this](Navigator::Action a) {
        if (a == Navigator::Action::Insert && fonteDaPagina() == m_fonteEmpresas)
            m_codigo->setFocus();
    });
    lc->addWidget(m_navegador);
    lc->addStretch();
    m_vornEscrita = new QPushButton(QStringLiteral("VornEscrita"), consulta);
    m_vornEscrita->setObjectName(QStringLiteral("BttnCadastrarVornEscrita"));
    m_vornEscrita->setToolTip(QStringLiteral("Cadastra esta empresa no VornEscrita"));
    // In a QDialog, push buttons are auto-default, and Enter in a field would click one of them.
    // Turning it off keeps Enter from starting the copy; the other buttons of the window do the
    // same.
    m_vornEscrita->setAutoDefault(false);
    connect(m_vornEscrita, &QPushButton::clicked, this,
            [this] { platform::ui::runCommand(this, [this] { return CadastrarVornEscrita(); }); });
    lc->addWidget(m_vornEscrita);
    layout->addWidget(consulta);

    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("PageControl1"));
    // The position in this list is the page number used throughout the class: 0 to 3 are company
    // forms, 4 is partners and 5 is self-employed workers. montarPagina(), fonteDaPagina(),
    // paginaMostrada(), grade() and navegar() test these numbers, so a new tab in the middle means
    // changing them too.
    const QStringList nomes = {QStringLiteral("&1- Geral"), QStringLiteral("&2- Sefip/Outros"), QStringLiteral("&3- Rais"),
                               QStringLiteral("&4- Caged"), QStringLiteral("&5- Sócios"), QStringLiteral("&6- Autônomos")};
    for (int p = 0; p < nomes.size(); ++p)
        m_paginas->addTab(montarPagina(p), nomes[p]);
    // Connected after the tabs were added. QTabWidget makes the first added tab current and
    // signals it, and that signal would otherwise call paginaMostrada() while the window is still
    // being built; showEvent() makes that first call instead.
    connect(m_paginas, &QTabWidget::currentChanged, this, [this](int p) { paginaMostrada(p); });
    // Deixar o último campo que se preenche numa página traz a página seguinte: a data
    // da junta leva à 2, o código da Gps à 3, a database da Rais à 4 (se o foco ficou
    // na mesma página; um clique em outra aba vale o que foi clicado).
    for (const auto &seguinte : {std::pair{cf::Data_de_reg_na_Junta.texto(), 1},
                                 std::pair{cf::CodigoGps.texto(), 2}, std::pair{cf::RAIS_Database.texto(), 3}}) {
        // m_controles gives null for a key it does not hold, so a field taken off its page just
        // loses the automatic step to the next one.
        QWidget *controle = m_controles.value(seguinte.first);
        if (!controle)
            continue;
        const int pagina = seguinte.second;
        // The pair holds the destination, and the origin is the page just before it:
        // Data_de_reg_na_Junta comes with 1, so its origin is page 0.
        const int origem = pagina - 1;
        // O campo que leva à página seguinte é o último do Tab na sua página: os que
        // ficam depois dele na tela também se alcançam pelo teclado.
        QWidget *ultimo = nullptr;
        // Walks the focus chain from the control until it leaves the page or comes back to the
        // start, remembering the last enabled widget that Tab can reach. setTabOrder() then puts
        // the control after that one. On page 0 the registration date is followed by NIRC, so Tab
        // now goes from Capital Integralizado to NIRC, then to the date, and from there to page 1.
        QWidget *paginaOrigem = m_paginas->widget(origem);
        for (QWidget *w = controle->nextInFocusChain(); w && w != controle && paginaOrigem->isAncestorOf(w);
             w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled())
                ultimo = w;
        if (ultimo)
            QWidget::setTabOrder(ultimo, controle);
        m_verificacoes->attach(controle, [this, origem, pagina](platform::ui::FieldExit &) -> platform::Status {
            // A zero timer delays the decision until the focus change is complete, because during
            // the exit it is not yet known whether the user clicked another tab. By the time it
            // fires the window may have been closed or the page changed, hence the three tests.
            // With this as the context object, the call is dropped if the window is destroyed
            // first.
            QTimer::singleShot(0, this, [this, origem, pagina] {
                if (isVisible() && !m_fechado && m_paginas->currentIndex() == origem)
                    m_paginas->setCurrentIndex(pagina);
            });
            return {};
        });
    }
    layout->addWidget(m_paginas, 1);

    auto *botoes = new QHBoxLayout;
    // O andamento da exclusão de uma empresa (as tabelas apagadas uma a uma).
    m_andamento = new QProgressBar(this);
    m_andamento->setObjectName(QStringLiteral("ProgressBar1"));
    m_andamento->setRange(0, 100);
    m_andamento->setValue(0);
    m_andamento->setTextVisible(false);
    botoes->addWidget(m_andamento, 1);
    botoes->addStretch();
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("BitBtnOk"));
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_cancelar->setObjectName(QStringLiteral("BitBtnCancelar"));
    // A letra sublinhada fica; o atalho Alt+C é do item "&Cancela alterações" do menu
    // (dois donos tornariam o atalho ambíguo). O botão responde ao Esc.
    m_cancelar->setShortcut(QKeySequence());
    for (QPushButton *b : {m_ok, m_cancelar}) {
        // Applies to OK too, so Enter inside a field does not save and close the window.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    connect(m_ok, &QPushButton::clicked, this, [this] { platform::ui::runCommand(this, [this] { return confirmar(); }); });
    connect(m_cancelar, &QPushButton::clicked, this, [this] { cancelar(); });
    m_verificacoes->addSkipTarget(m_cancelar);
    layout->addLayout(botoes);
    // Ctrl+Ins e Ctrl+Del são itens do menu de registro também com o foco num campo
    // (a caixa de texto os tomaria como copiar e apagar).
    for (QLineEdit *campo : findChildren<QLineEdit *>())
        campo->installEventFilter(this);
    // O código de uma empresa gravada não muda: só se digita numa inclusão.
    connect(m_fonteEmpresas, &DataSource::changed, this,
            [this](int, int) { liberarCodigo(m_c.empresas->state() == DatasetState::Insert); });
    // The connection above reacts to later changes; this call sets the code box right for the
    // record that is current when the window is built.
    liberarCodigo(m_c.empresas->state() == DatasetState::Insert);
    resize(820, 640);
}

// Called with true just while the companies dataset is in Insert. m_codigo is filled by
// montarPagina(0), so this must not run before the pages are built.
void TCadastraEmpresa::liberarCodigo(bool novo)
{
    LiberarCodigoRegistro(m_codigo, novo);
}

// The position is on the 0 to 100 scale set in montar(), and QProgressBar ignores values outside
// it. repaint() draws at once, whereas the usual update would wait for the event loop, which does
// not run while a long deletion occupies this thread.
void TCadastraEmpresa::andamentoExclusao(int posicao)
{
    m_andamento->setValue(posicao);
    m_andamento->repaint();
}

bool TCadastraEmpresa::eventFilter(QObject *objeto, QEvent *evento)
{
    // Qt offers a key to the focused widget as a ShortcutOverride before looking for shortcuts,
    // and a text box that accepts it receives the key as ordinary input. Returning true hides the
    // offer from the box without accepting it, so the search goes on to the menu entry. The
    // modifiers are compared for equality, so Ctrl+Shift+Del, for instance, is left to the box.
    if (evento->type() == QEvent::ShortcutOverride) {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        const bool registro = tecla->modifiers() == Qt::ControlModifier
                              && (tecla->key() == Qt::Key_Insert || tecla->key() == Qt::Key_Delete);
        if (registro)
            return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

// Pages 4 and 5 are handed to grade(); the others become a scrollable form made from the entries
// of camposDaPagina(). Besides the widgets, the method fills m_controles, keyed by field name, and
// attaches the exit checks of the first page. Page 0 also sets m_codigo and registers the F2
// action, so it is meant to be built once per window.
QWidget *TCadastraEmpresa::montarPagina(int pagina)
{
    if (pagina == 4)
        return grade(m_c.socios,
                     {{cf::CPF, QStringLiteral("CPF/MF")},
                      {cf::Nome_Socio, QStringLiteral("Nome do Sócio/Titular de firma individual")},
                      {cf::No_Insc_INSS, {}},
                      {cf::No_Conta_Corrente, QStringLiteral("Conta Corrente")},
                      {cf::NovoCBO, QStringLiteral("Novo CBO")},
                      {cf::Setor, {}},
                      {cf::CentroCusto, QStringLiteral("Centro de Custo")}},
                     QStringLiteral("Socio"), pagina);
    if (pagina == 5)
        return grade(m_c.autonomos,
                     {{cf::CPF, QStringLiteral("CPF/MF")},
                      {cf::Nome_do_Autonomo, {}},
                      {cf::No_Insc_INSS, {}},
                      {cf::No_Conta_Corrente, QStringLiteral("Conta Corrente")},
                      {cf::NovoCBO, QStringLiteral("Novo CBO")},
                      {cf::Setor, {}},
                      {cf::CentroCusto, QStringLiteral("Centro de Custo")}},
                     QStringLiteral("Auton"), pagina);

    auto *area = new QScrollArea(this);
    area->setWidgetResizable(true);
    auto *conteudo = new QWidget(area);
    auto *coluna = new QVBoxLayout(conteudo);
    if (pagina > 0) {
        // O código e o nome da empresa repetidos no alto das páginas 2 a 4.
        auto *topo = new QHBoxLayout;
        // These copies are read-only and out of the Tab order, and they are not put in
        // m_controles: a lookup by field name must keep finding the editable control of the first
        // page.
        for (const QString &campo : {cf::Codigo.texto(), cf::Razao_Social.texto()}) {
            auto *e = new platform::ui::DbLineEdit(conteudo);
            e->bind(m_fonteEmpresas, campo);
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
            topo->addWidget(e);
        }
        coluna->addLayout(topo);
    }
    // Remains null until a group opens. A Grupo entry replaces it with a new titled form and the
    // following fields go there; if a field comes first, as on page 2, the test below opens a box
    // without a title.
    QFormLayout *form = nullptr;
    const auto novoGrupo = [&](const QString &titulo) {
        auto *g = new QGroupBox(titulo, conteudo);
        form = new QFormLayout(g);
        coluna->addWidget(g);
    };
    for (const DefCampo &d : camposDaPagina(pagina)) {
        if (d.tipo == Tipo::Grupo) {
            novoGrupo(T(d.rotulo));
            continue;
        }
        if (!form)
            novoGrupo(QString());
        QWidget *w = controleDoCampo(d, m_fonteEmpresas, conteudo);
        // The one entry of kind Codigo is on page 0. liberarCodigo(), codigoSaindo() and the focus
        // calls use this pointer.
        if (d.tipo == Tipo::Codigo)
            m_codigo = qobject_cast<platform::ui::DbLineEdit *>(w);
        // The object name is more than a label: F2 passes the name of the focused widget to
        // pesquisarCampo(), which compares it with field names. Renaming the widget would disable
        // the search for that field.
        w->setObjectName(d.campo);
        m_controles.insert(d.campo, w);
        // Check boxes and radio groups already show the label as their own caption, so the left
        // column stays empty for them.
        if (d.tipo == Tipo::SimNao || d.tipo == Tipo::Logico || d.tipo == Tipo::Opcoes)
            form->addRow(QString(), w);
        else
            form->addRow(T(d.rotulo), w);
        // O município e a natureza jurídica também se escolhem pelo nome.
        const bool municipio = d.campo == cf::RAIS_Cod_Municipio.texto();
        if (municipio || d.campo == cf::Cod_da_natureza_juridica.texto()) {
            // A second control on the same field: the text box takes the code and this list offers
            // the names from the reference table. It is registered with the suffix ":nome",
            // because inserting it under the plain field name would replace the text box in
            // m_controles.
            auto *lista = new ComboTabela(municipio ? m_c.municipios : m_c.naturezas,
                                          municipio ? cf::CoMunicipio.texto() : cf::CoNaturezaJuridica.texto(),
                                          municipio ? cf::NoMunicipio.texto() : cf::NoNaturezaJuridica.texto(), conteudo);
            lista->bind(m_fonteEmpresas, d.campo);
            lista->setObjectName(d.campo + QStringLiteral(":nome"));
            m_controles.insert(lista->objectName(), lista);
            form->addRow(municipio ? QStringLiteral("Descrição Município") : QStringLiteral("Natureza jurídica"), lista);
        }
    }
    coluna->addStretch();
    area->setWidget(conteudo);

    if (pagina == 2)
        if (QWidget *prefixo = m_controles.value(cf::RAIS_Prefixo))
            prefixo->setToolTip(QStringLiteral("Prefixo usado na exportação para Rais (Diferente de 00)"));
    if (pagina == 0) {
        m_codigo->setToolTip(QStringLiteral("Código da empresa: 4 caracteres"));
        // Um código de tamanho errado encerra a saída; um código repetido só avisa e
        // devolve o foco (a gravação o recusa).
        m_verificacoes->attach(m_codigo, [this](platform::ui::FieldExit &saida) -> platform::Status {
            // codigoSaindo() has already shown its message when it returns false, so all that is
            // left here is to hold the focus.
            if (!codigoSaindo())
                saida.keepFocus();
            return {};
        });
        m_verificacoes->attach(m_controles.value(cf::Municipio), [this](platform::ui::FieldExit &) -> platform::Status {
            municipioSaindo();
            return {};
        });
        // O CNPJ (ou o CPF) com dígito errado é dito ao deixar o campo, e o foco fica.
        m_verificacoes->attach(m_controles.value(cf::CGC_MF), [this](platform::ui::FieldExit &saida) -> platform::Status {
            Dataset &e = *m_c.empresas;
            // Outside an edit or an inclusion nothing was typed into the record, so passing
            // through the field with Tab does not complain about a number saved long ago.
            if (e.state() != DatasetState::Edit && e.state() != DatasetState::Insert)
                return {};
            // At this moment the typed text may still be just in the control. updateRecord() moves
            // it into the record first, so the check below sees what the user typed and not the
            // previous value. If that fails, its error is returned and the number is not checked.
            if (platform::Status s = m_fonteEmpresas->updateRecord(); !s)
                return s;
            // An empty answer means accepted; otherwise it is the message to show. The telephone
            // check below follows the same steps with its own rule.
            const QString recusa = cadastros::RecusaInscricaoEmpresa(e.field(cf::CGC_MF).asString());
            if (!recusa.isEmpty()) {
                platform::ui::showInformation(this, recusa);
                saida.keepFocus();
            }
            return {};
        });
        // O telefone que não dá DDD e número é dito ao deixar o campo, e o foco fica.
        m_verificacoes->attach(m_controles.value(cf::Telefone), [this](platform::ui::FieldExit &saida) -> platform::Status {
            Dataset &e = *m_c.empresas;
            if (e.state() != DatasetState::Edit && e.state() != DatasetState::Insert)
                return {};
            if (platform::Status s = m_fonteEmpresas->updateRecord(); !s)
                return s;
            const QString recusa = cadastros::RecusaTelefone(e.field(cf::Telefone).asString());
            if (!recusa.isEmpty()) {
                platform::ui::showInformation(this, recusa);
                saida.keepFocus();
            }
            return {};
        });
        // A pesquisa da razão social: o seletor de empresa.
        auto *pesquisa = new QAction(QStringLiteral("&Pesquisa de campo"), this);
        pesquisa->setShortcut(Qt::Key_F2);
        pesquisa->setToolTip(QStringLiteral("Pesquisa no campo atual"));
        // This context keeps the shortcut active for the window and the widgets inside it. The
        // action is created with page 0 but also serves the CNPJ fields of the Rais page.
        pesquisa->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(pesquisa);
        connect(pesquisa, &QAction::triggered, this, [this] {
            // focusWidget() may be null when nothing in the window has the focus, hence the test
            // before the name is read.
            QWidget *foco = focusWidget();
            pesquisarCampo(foco ? foco->objectName() : QString());
        });
    }
    return area;
}

// Builds the partner page (4) or the self-employed page (5): company heading, grid, two boxes with
// the details of the current row, and the CBO button. The grid and the detail controls share one
// data source, which is what makes the boxes follow the selected row. destinoCbo, "Socio" or
// "Auton", is passed on to the CBO search to tell it which of the two asked.
QWidget *TCadastraEmpresa::grade(Dataset *dados, const QList<std::pair<QString, QString>> &colunas,
                                 const QString &destinoCbo, int pagina)
{
    auto *w = new QWidget(this);
    auto *l = new QVBoxLayout(w);
    auto *topo = new QHBoxLayout;
    for (const QString &campo : {cf::Codigo.texto(), cf::Razao_Social.texto()}) {
        auto *e = new platform::ui::DbLineEdit(w);
        e->bind(m_fonteEmpresas, campo);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        topo->addWidget(e);
    }
    l->addLayout(topo);
    // Without the dataset the constructor created no data source either, so the method returns
    // before anything is bound to it. The page then has no entry in m_controles, and
    // paginaMostrada() finds nothing to focus.
    if (!dados) {
        l->addStretch();
        return w;
    }
    auto *g = new platform::ui::DbGrid(w);
    g->setObjectName(pagina == 4 ? QStringLiteral("DBGridSocios") : QStringLiteral("DBGridAutonomos"));
    QList<platform::ui::DatasetModel::Column> cols;
    for (const auto &[campo, titulo] : colunas)
        cols.append({campo, titulo});
    g->setDataSource(pagina == 4 ? m_fonteSocios : m_fonteAutonomos, cols);
    g->setReadOnly(false);
    l->addWidget(g, 1);
    // O endereço e os dados para o cálculo da linha corrente, em dois quadros lado a lado.
    DataSource *fonte = pagina == 4 ? m_fonteSocios : m_fonteAutonomos;
    const QString prefixo = pagina == 4 ? QStringLiteral("Socio:") : QStringLiteral("Auton:");
    auto *quadros = new QHBoxLayout;
    QFormLayout *form = nullptr;
    // Counts the groups opened so far: 1 is the address, 2 the calculation data. The minimum width
    // below depends on this number.
    int quadro = 0;
    for (const DefCampo &d : camposDoDetalhe(pagina == 4)) {
        if (d.tipo == Tipo::Grupo) {
            auto *grupo = new QGroupBox(T(d.rotulo), w);
            form = new QFormLayout(grupo);
            quadros->addWidget(grupo, 1);
            ++quadro;
            continue;
        }
        QWidget *c = controleDoCampo(d, fonte, w);
        // Here the object name has no prefix, unlike the key in m_controles.
        c->setObjectName(d.campo);
        // O quadro do endereço fica ao lado da caixa longa do outro quadro: sem largura
        // mínima os campos do endereço encolhem até não mostrar o que se digita.
        if (quadro == 1)
            c->setMinimumWidth(c->fontMetrics().averageCharWidth() * 26);
        // The prefix avoids a clash: Endereco, Bairro, Cep and others also exist on the company
        // page, and inserting "Endereco" again would replace that control in the map. The
        // partner's is kept as "Socio:" plus the field name, the self-employed worker's with
        // "Auton:".
        m_controles.insert(prefixo + d.campo, c);
        if (d.tipo == Tipo::Logico) {
            form->addRow(QString(), c);
            continue;
        }
        auto *rotulo = new QLabel(T(d.rotulo), w);
        // The label is made by hand, so it needs the buddy set explicitly. That is what turns the
        // "&" of "&Endereço" into an Alt+E shortcut leading to the field; without a buddy the sign
        // would appear as text.
        rotulo->setBuddy(c);
        form->addRow(rotulo, c);
    }
    l->addLayout(quadros);
    auto *cbo = new QPushButton(QStringLiteral("Novo CBO..."), w);
    cbo->setAutoDefault(false);
    // With no search service the button stays disabled, so the handler below can call it without a
    // test.
    cbo->setEnabled(static_cast<bool>(m_s.pesquisarCBO));
    // With a closed or empty table there is no row to receive a code, so the click does nothing. A
    // row that is just being viewed is put into edit before the search is called; one already in
    // Edit or Insert is left as it is, with what was typed. If edit() fails, the error is shown
    // and the search does not open.
    connect(cbo, &QPushButton::clicked, this, [this, dados, destinoCbo] {
        if (!dados->isActive() || dados->isEmpty())
            return;
        if (dados->state() == DatasetState::Browse)
            if (platform::Status s = dados->edit(); !s) {
                platform::ui::showError(this, s.error());
                return;
            }
        m_s.pesquisarCBO(this, destinoCbo);
    });
    auto *baixo = new QHBoxLayout;
    baixo->addWidget(cbo);
    baixo->addStretch();
    l->addLayout(baixo);
    // Kept under the same name that paginaMostrada() asks for when it gives the grid the focus.
    m_controles.insert(pagina == 4 ? QStringLiteral("DBGridSocios") : QStringLiteral("DBGridAutonomos"), g);
    return w;
}

Dataset *TCadastraEmpresa::conjuntoDaPagina() const
{
    return fonteDaPagina()->dataset();
}

// The central rule for which table the window is acting on; the navigator, navegar() and
// conjuntoDaPagina() all go through it. Pages 0 to 3 share the company source, and pages 4 and 5
// fall back to it when their dataset was not supplied, so the result is never null. The test on
// m_paginas covers calls made before the tabs exist.
DataSource *TCadastraEmpresa::fonteDaPagina() const
{
    const int p = m_paginas ? m_paginas->currentIndex() : 0;
    if (p == 4 && m_fonteSocios)
        return m_fonteSocios;
    if (p == 5 && m_fonteAutonomos)
        return m_fonteAutonomos;
    return m_fonteEmpresas;
}

// Keeps the navigator on the table of the visible page, so the same buttons move companies on
// pages 0 to 3 and partners or self-employed workers on the last two. It then gives the focus to
// the first useful control. On page 0 that is the company name, not the code, which is open for
// typing just during an inclusion.
void TCadastraEmpresa::paginaMostrada(int pagina)
{
    m_navegador->setDataSource(fonteDaPagina());
    static const char16_t *const primeiros[] = {nullptr, nullptr, nullptr, nullptr};
    (void)primeiros;
    QWidget *primeiro = nullptr;
    switch (pagina) {
    case 0: primeiro = m_controles.value(cf::Razao_Social); break;
    case 1: primeiro = m_controles.value(cf::FGTS_em_disquete); break;
    case 2: primeiro = m_controles.value(cf::RAIS_em_disquete); break;
    case 3: primeiro = m_controles.value(cf::CAGED_em_disquete); break;
    case 4: primeiro = m_controles.value(QStringLiteral("DBGridSocios")); break;
    case 5: primeiro = m_controles.value(QStringLiteral("DBGridAutonomos")); break;
    default: break;
    }
    if (primeiro)
        primeiro->setFocus();
}

// Carries out the menu entries in three steps: settle pending changes to the company, bring the
// first page forward when on a company page, then act on the page's dataset. Returning early with
// success means there was nothing to do; an error or a silent abort stops before the record moves.
platform::Status TCadastraEmpresa::navegar(int acao)
{
    const auto a = static_cast<Navigator::Action>(acao);
    Dataset &empresas = *m_c.empresas;
    const bool movimento = a == Navigator::Action::First || a == Navigator::Action::Prior ||
                           a == Navigator::Action::Next || a == Navigator::Action::Last;
    // This looks at the companies table even when the current page is another one: without a
    // company there is no record for these actions to work on. Insert and Post are let through,
    // since an empty table is exactly where the first company is created.
    if ((movimento || a == Navigator::Action::Delete || a == Navigator::Action::Cancel) && empresas.isEmpty())
        return {};
    if (movimento || a == Navigator::Action::Insert) {
        // Brings the text still in the focused control into the record, so the state tested next
        // takes the last thing typed into account.
        if (platform::Status s = m_fonteEmpresas->updateRecord(); !s)
            return s;
        if (empresas.state() == DatasetState::Edit || empresas.state() == DatasetState::Insert) {
            // Answering Cancelar does not discard anything: the silent abort ends the command
            // without a message and the record stays open with its changes. To throw them away the
            // user has the separate cancel entry.
            if (!platform::ui::askYesCancel(this, QStringLiteral("Deseja salvar estes dados?")))
                return platform::ui::silentAbort();
            if (platform::Status s = gravar(empresas); !s)
                return s;
        }
    }
    // Nas páginas 1 a 4 o item traz a página 1 à frente antes de agir: a gravação logo
    // de saída, os outros depois das suas conferências (a tabela vazia, a pergunta).
    Dataset &dados = *conjuntoDaPagina();
    if (m_paginas->currentIndex() < 4
        && (a == Navigator::Action::Post || a == Navigator::Action::Insert || !dados.isEmpty()))
        m_paginas->setCurrentIndex(0);
    switch (a) {
    case Navigator::Action::First: return dados.first();
    // At the first record this is a success that does nothing, not an error; the next entry treats
    // the end of the table in the same way.
    case Navigator::Action::Prior: return dados.bof() ? platform::Status{} : dados.prior();
    case Navigator::Action::Next: return dados.eof() ? platform::Status{} : dados.next();
    case Navigator::Action::Last: return dados.last();
    case Navigator::Action::Insert: {
        // The same rereading the navigator does before its own inclusion, needed here because the
        // menu does not pass through that step.
        if (&dados == m_c.empresas) {
            m_c.codigos->close();
            platform::logFailure(m_c.codigos->open(), u"Cadastro de empresas: releitura dos códigos");
        }
        if (platform::Status s = dados.append(); !s)
            return s;
        // O foco vai ao código depois que a janela mostrou a linha nova.
        if (&dados == m_c.empresas)
            QTimer::singleShot(0, m_codigo, [c = m_codigo] { c->setFocus(Qt::OtherFocusReason); });
        return {};
    }
    case Navigator::Action::Delete: {
        // Open edits in the three tables are dropped first, since the record they belong to may be
        // about to disappear. A failure to cancel is logged and does not stop the deletion. A row
        // in the Insert state is not touched by this loop.
        for (Dataset *d : {m_c.empresas, m_c.socios, m_c.autonomos})
            if (d && d->state() == DatasetState::Edit)
                platform::logFailure(d->cancel(), u"Cadastro de empresas: cancelamento antes da exclusão");
        // The earlier test looked at the companies; this one looks at the page's table, as a
        // company may well have no partners.
        if (dados.isEmpty())
            return {};
        // A empresa tem a sua própria pergunta, a que nomeia a razão social (o módulo de
        // dados a faz antes de apagar); sócios e autônomos, a pergunta geral.
        if (&dados != m_c.empresas)
            if (platform::Status s = Navigator::recordConfirmations(dados, a, this); !s)
                return s;
        return dados.deleteRecord();
    }
    case Navigator::Action::Post:
        // Unlike movement, which deals with the company, saving takes the source of the visible
        // page: on page 4 it saves the partner row. With nothing in Edit or Insert it ends in
        // success without writing.
        if (platform::Status s = fonteDaPagina()->updateRecord(); !s)
            return s;
        if (dados.state() == DatasetState::Edit || dados.state() == DatasetState::Insert)
            return gravar(dados);
        return {};
    // The controls are deliberately not read first: their text is about to be thrown away.
    case Navigator::Action::Cancel:
        if (dados.state() == DatasetState::Edit || dados.state() == DatasetState::Insert)
            return dados.cancel();
        return {};
    default: return {};
    }
}

// Saves one record and returns the result of post() unchanged, so callers stop on a failure. The
// extra step concerns just a company whose save failed with an empty code. The field is read after
// the failed post, when the record is still there to be corrected. The test on the dataset's
// address comes before the field is read, since the other tables have different fields.
platform::Status TCadastraEmpresa::gravar(Dataset &dados)
{
    platform::Status s = dados.post();
    if (!s && &dados == m_c.empresas && dados.field(cf::Codigo).asString().trimmed().isEmpty()) {
        // O código é o campo a preencher: o foco vai a ele, na primeira página.
        m_paginas->setCurrentIndex(0);
        m_codigo->setFocus(Qt::OtherFocusReason);
    }
    return s;
}

// Returns true when the focus may leave the code box. It reads the text of the control, not the
// field, because the typed code may not have reached the record yet. The last argument tells the
// check whether this is an inclusion. A failed check, a wrong size and a repeated code each show
// their own message and return false.
bool TCadastraEmpresa::codigoSaindo()
{
    const QString codigo = m_codigo->text().trimmed();
    const auto r = cadastros::ConferirCodigoEmpresa(codigo, *m_c.codigos,
                                                   m_c.empresas->state() == DatasetState::Insert);
    if (!r) {
        platform::ui::showError(this, r.error());
        return false;
    }
    switch (*r) {
    case cadastros::SituacaoCodigoFolha::Tamanho:
        platform::ui::showInformation(this, cadastros::MensagemCodigoTamanho());
        return false;
    case cadastros::SituacaoCodigoFolha::Repetido:
        // A gravação recusa o código repetido (regra do módulo de dados).
        platform::ui::showInformation(this, cadastros::MensagemCodigoExistente());
        return false;
    case cadastros::SituacaoCodigoFolha::Valido:
        break;
    }
    return true;
}

// Fills in the Rais municipality code from the name typed in the address, to save the user a
// second search. It works during an edit or inclusion and just when the code is still empty, so a
// code chosen by hand is not overwritten. If the name is not found or the lookup fails, the code
// stays empty and nothing is shown; the field is optional help, not a check.
void TCadastraEmpresa::municipioSaindo()
{
    Dataset &e = *m_c.empresas;
    if (!m_c.municipios || (e.state() != DatasetState::Edit && e.state() != DatasetState::Insert))
        return;
    // Without this the search would use the municipality name from before the typing.
    if (platform::Status s = m_fonteEmpresas->updateRecord(); !s)
        return;
    if (!e.field(cf::RAIS_Cod_Municipio).asString().trimmed().isEmpty())
        return;
    const auto codigo = cadastros::CodigoMunicipioPorNome(*m_c.municipios, e.field(cf::Municipio).asString());
    if (codigo && !codigo->isEmpty())
        e.field(cf::RAIS_Cod_Municipio).setAsString(*codigo);
}

// Receives the object name of the focused control, which montarPagina() sets to the field name.
// The company name opens the company selector, the four CNPJ fields of the Rais page open the
// union list, and other fields do nothing.
void TCadastraEmpresa::pesquisarCampo(const QString &campo)
{
    Dataset &e = *m_c.empresas;
    if (campo == cf::Razao_Social) {
        // Refused while a record has unsaved changes, with a message asking the user to save
        // first, because the selector is about going to another company.
        if (e.state() == DatasetState::Edit || e.state() == DatasetState::Insert) {
            platform::ui::showInformation(this, QStringLiteral("  Opção indisponível. Primeiramente grave os seus dados"));
            return;
        }
        if (m_s.pesquisarEmpresa)
            m_s.pesquisarEmpresa(this);
        return;
    }
    const bool sindical = campo == cf::CNPJAssoc || campo == cf::CNPJSind || campo == cf::CNPJAssist
                          || campo == cf::CNPJConf;
    if (!sindical || !m_s.escolherSindicato || e.isEmpty())
        return;
    // The chosen CNPJ is written to the record, which has to be in edit for that. An edit or
    // inclusion already in progress is used as it stands.
    if (e.state() == DatasetState::Browse)
        if (platform::Status s = e.edit(); !s) {
            platform::ui::showError(this, s.error());
            return;
        }
    // The list is the same for the four fields; the name received decides which of them gets the
    // number, so pressing F2 on CNPJSind fills CNPJSind. The record is left in edit for the user
    // to save or cancel.
    const QString cnpj = m_s.escolherSindicato(this);
    e.field(campo).setAsString(cnpj);
}

// Supplies the dialogs and leaves the rules to CopiarEmpresaParaFiscal(). Without a fiscal table
// or a current company it does nothing. The three functions capture this window as the parent of
// the message boxes, and they live just for the length of this call. The Status goes back to
// runCommand() in the button's handler.
platform::Status TCadastraEmpresa::CadastrarVornEscrita()
{
    if (!m_c.empresasFiscal || m_c.empresas->isEmpty())
        return {};
    cadastros::DialogosCopiaFiscal d;
    d.confirmar = [this](const QString &t) { return platform::ui::askYesCancel(this, t); };
    d.perguntar = [this](const QString &titulo, const QString &pergunta, const QString &padrao) {
        return platform::ui::inputQuery(this, titulo, pergunta, padrao);
    };
    d.informar = [this](const QString &t) { platform::ui::showInformation(this, t); };
    return cadastros::CopiarEmpresaParaFiscal(*m_c.empresas, *m_c.empresasFiscal, d);
}

// Goes through the companies from first to last and converts each name, saving a row just when the
// text really changed. Rows are saved one by one: if row 5 fails, rows 1 to 4 stay converted and
// the method stops there with the error. Without the conversion service or with an empty table it
// ends in success.
platform::Status TCadastraEmpresa::ConverterRazoesSociais()
{
    Dataset &e = *m_c.empresas;
    if (!m_s.converterTexto || e.isEmpty())
        return {};
    // Remembered before the walk, which leaves the cursor past the last record, so that the
    // company the user was on can be found again at the end.
    const QString codigo = e.field(cf::Codigo).asString();
    if (platform::Status s = e.first(); !s)
        return s;
    while (!e.eof()) {
        const QString antes = e.field(cf::Razao_Social).asString();
        const QString depois = m_s.converterTexto(antes);
        // Comparing first avoids an edit and a save for names that need no conversion.
        if (depois != antes) {
            if (platform::Status s = e.edit(); !s)
                return s;
            e.field(cf::Razao_Social).setAsString(depois);
            if (platform::Status s = e.post(); !s)
                return s;
        }
        if (platform::Status s = e.next(); !s)
            return s;
    }
    // The code, unlike the name, is not changed by the loop, so it still identifies the starting
    // record. If it cannot be found, that error is the result of the command, although the names
    // are already converted.
    const auto voltou = e.locate(cf::Codigo, {codigo});
    return voltou ? platform::Status{} : platform::Status(voltou.error());
}

// Saves what is pending in the company, partner and self-employed tables, in that order, and
// closes the window just when nothing failed. A table that fails ends the method before accept(),
// so the window stays open on the error; tables saved earlier in the loop remain saved.
// updateRecord() comes before the state test so that the last field typed is included.
platform::Status TCadastraEmpresa::confirmar()
{
    for (DataSource *f : {m_fonteEmpresas, m_fonteSocios, m_fonteAutonomos}) {
        if (!f)
            continue;
        if (platform::Status s = f->updateRecord(); !s)
            return s;
        Dataset &d = *f->dataset();
        if (d.state() == DatasetState::Edit || d.state() == DatasetState::Insert)
            if (platform::Status s = gravar(d); !s)
                return s;
    }
    accept();
    return {};
}

// Drops pending edits and inclusions in the three tables without asking; it serves the Cancelar
// button and the end of reject(). The exit checks are told the window is closing before anything
// else. A cancel that fails is logged and does not keep the window open.
void TCadastraEmpresa::cancelar()
{
    m_verificacoes->setClosing(true);
    for (Dataset *d : {m_c.empresas, m_c.socios, m_c.autonomos})
        if (d && (d->state() == DatasetState::Edit || d->state() == DatasetState::Insert))
            platform::logFailure(d->cancel(), u"Cadastro de empresas: cancelamento");
    // Called on the base class on purpose: the window's own reject() would ask the question and
    // come back here. QDialog::reject() still leads to the overridden done(), so the closing
    // notice is given.
    QDialog::reject();
}

// Reached by Esc and, through QDialog::closeEvent(), by closing the window. The controls are read
// first so that a field still being typed counts as pending; a failure there is logged and the
// question is asked all the same.
void TCadastraEmpresa::reject()
{
    // Esc ou o fechamento com algo digitado e não gravado pergunta antes: Sim grava e
    // fecha, Não descarta e fecha, Cancelar fica na janela.
    std::vector<const Dataset *> conjuntos;
    for (DataSource *f : {m_fonteEmpresas, m_fonteSocios, m_fonteAutonomos}) {
        if (!f)
            continue;
        platform::logFailure(f->updateRecord(), u"Cadastro de empresas: leitura dos controles ao fechar");
        conjuntos.push_back(f->dataset());
    }
    switch (PerguntarAoFechar(this, conjuntos)) {
    case RespostaAoFechar::Ficar:
        // closeEvent() marked the window as closing before this question appeared. Since the user
        // is staying, the mark is removed so that the exit checks work again.
        m_verificacoes->setClosing(false);
        return;
    case RespostaAoFechar::Gravar:
        // confirmar() closes the window itself through accept() when the saving succeeds, so there
        // is nothing to do after it; on a failure the window remains open.
        platform::ui::runCommand(this, [this] { return confirmar(); });
        return;
    case RespostaAoFechar::Descartar:
    case RespostaAoFechar::NadaPendente:
        break;
    }
    cancelar();
}

// Points the navigator at the visible page and reports the opening to the optional service. The
// first page is prepared here because currentChanged is not emitted when the window opens on the
// page that was already current; without this call the company name would not get the focus.
void TCadastraEmpresa::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    m_navegador->setDataSource(fonteDaPagina());
    if (m_s.aberto)
        m_s.aberto(true);
    if (m_paginas->currentIndex() == 0)
        paginaMostrada(0);
}

void TCadastraEmpresa::closeEvent(QCloseEvent *evento)
{
    // Set before the base handler, which calls reject() and with it may open the question box. The
    // box takes the focus from the field being edited, and that should not set off the field's
    // exit check. If the window is still visible afterwards, QDialog ignores the close event.
    m_verificacoes->setClosing(true);
    QDialog::closeEvent(evento);
}

// Both accept() and reject() of QDialog end here, which makes it the one place to report the
// closing. m_fechado keeps the notice to a single call, and the delayed page change set up in
// montar() tests it so as not to switch tabs in a window already closed.
void TCadastraEmpresa::done(int resultado)
{
    if (!m_fechado) {
        m_fechado = true;
        if (m_s.aberto)
            m_s.aberto(false);
    }
    QDialog::done(resultado);
}

} // namespace folha::janelas
