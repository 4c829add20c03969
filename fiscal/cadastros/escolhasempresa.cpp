// Escolhas prontas do cadastro de empresas.
#include "fiscal/cadastros/escolhasempresa.h"

#include "fiscal/tabelas/campos.h"
#include "platform/db/errors.h"

namespace fiscal::cadastros {

namespace {

QString u(const char *texto) { return QString::fromUtf8(texto); }

OpcaoEscolha opcao(const char *legenda, const char *campo, const char *valor)
{
    return {u(legenda), {{u(campo), u(valor)}}};
}

DialogoEscolha simples(const char *nome, const char *quadro, const char *campo,
                       std::vector<std::pair<const char *, const char *>> opcoes, int padrao = 0,
                       const char *dica = "", const char *rotulo = "")
{
    DialogoEscolha d{u(nome), u(quadro), u(dica), u(rotulo), {}, padrao};
    for (const auto &[legenda, valor] : opcoes)
        d.opcoes.push_back(opcao(legenda, campo, valor));
    return d;
}

DialogoEscolha tabelaSimples()
{
    struct Faixa {
        const char *de;
        const char *ate;
        const char *aliquota;
        const char *tabela;
    };
    static const Faixa faixas[] = {
        {"", "60.000,00", "3,0", "1"},
        {"60.000,01", "90.000,00", "4,0", "1"},
        {"90.000,01", "120.000,00", "5,0", "1"},
        {"120.000,01", "240.000,00", "5,4", "1"},
        {"", "240.000,00", "5,4", "2"},
        {"240.000,01", "360.000,00", "5,8", "2"},
        {"360.000,01", "480.000,00", "6,2", "2"},
        {"480.000,01", "600.000,00", "6,6", "2"},
        {"600.000,01", "720.000,00", "7,0", "2"},
        {"720.000,01", "840.000,00", "7,4", "2"},
        {"840.000,01", "960.000,00", "7,8", "2"},
        {"960.000,01", "1.080.000,00", "8,2", "2"},
        {"1.080.000,01", "1.200.000,00", "8,6", "2"},
        {"1.200.000,01", "1.320.000,00", "9,0", "2"},
        {"1.320.000,01", "1.440.000,00", "9,4", "2"},
        {"1.440.000,01", "1.560.000,00", "9,8", "2"},
        {"1.560.000,01", "1.680.000,00", "10,2", "2"},
        {"1.680.000,01", "1.800.000,00", "10,6", "2"},
        {"1.800.000,01", "1.920.000,00", "11,0", "2"},
        {"1.920.000,01", "2.040.000,00", "11,4", "2"},
        {"2.040.000,01", "2.160.000,00", "11,8", "2"},
        {"2.160.000,01", "2.280.000,00", "12,2", "2"},
        {"2.280.000,01", "2.400.000,00", "12,6", "2"},
    };
    DialogoEscolha d{QStringLiteral("TTabelaSimples"), QStringLiteral(" Tabela e percentual do imposto \"Simples\" "), {},
                     QStringLiteral("Tabela de ME:|Tabela de EPP:|Alíq."), {}, 0};
    for (const Faixa &f : faixas) {
        const QString faixa = *f.de ? QStringLiteral("De R$ %1 a R$ %2").arg(u(f.de), u(f.ate)) : QStringLiteral("Até R$  %1").arg(u(f.ate));
        const QString legenda = faixa.leftJustified(54, QLatin1Char(' ')) + u(f.aliquota) + QStringLiteral(" %");
        d.opcoes.push_back({legenda, {{fiscal::campos::Aliq_do_Simples, u(f.aliquota)}, {fiscal::campos::Tabela_de_ME_EPP, u(f.tabela)}}});
    }
    return d;
}

std::vector<DialogoEscolha> montarDialogos()
{
    std::vector<DialogoEscolha> ds;
    DialogoEscolha porte{QStringLiteral("TPorte"), QStringLiteral(" Porte da empresa "), {}, {}, {}, 0};
    const std::pair<const char *, const char *> portes[] = {{"Microempresa", "1"},
                                                            {"Empresa de pequeno porte", "2"},
                                                            {"Empresa de grande porte", "3"},
                                                            {"Outros", "4"}};
    for (const auto &[descricao, codigo] : portes)
        porte.opcoes.push_back(
            {u(descricao), {{fiscal::campos::Descricao_do_porte, u(descricao)}, {fiscal::campos::Porte_da_empresa, u(codigo)}}});
    ds.push_back(porte);
    ds.push_back(simples("TAliqLP", "Alíq. do Lucro Presumido ", fiscal::campos::Aliq_do_Lucro_Presumido,
                         {{"Comércio   8%", "8,0"}, {"Prest. Serv.   16%", "16,0"}, {"Prest. Serv.   32%", "32,0"},
                          {"Outros", "0"}}));
    ds.push_back(simples("TAliqIRPJ", "Alíq. do I.R.P.J. ", fiscal::campos::Aliq_do_IR, {{"Normal:  15 %", "15,0"}, {"Outras", "0"}}));
    ds.push_back(simples("TBCdaCS", " Base de Cálculo", fiscal::campos::Aliq_da_BC_da_CS, {{"Normal:  12 %", "12,0"}, {"Outras", ""}},
                         0, "", "Contrib. Social"));
    ds.push_back(simples("TAliqCS", "Alíq. da C. Social ", fiscal::campos::Aliq_da_CS, {{"Normal:  9 %", "9,0"}, {"Outras", "0"}}, 0,
                         "Até a competência Abril/99 a alíquota era de 8%"));
    ds.push_back(simples("TAliqCofins", " Alíq. do Cofins ", fiscal::campos::Aliq_do_Cofins, {{"Normal:  3 %", "3,0"}, {"Outras", "0"}}));
    ds.push_back(simples("TAliqPIS", " Alíq. do PIS ", fiscal::campos::Aliq_do_PIS, {{"Normal:  0,65 %", "0,65"}, {"Outras", "0"}}));
    ds.push_back(simples("TTipodeEmpresa", " Tipo de empresa  (P/ Escrita Fiscal) ", fiscal::campos::Tipo_de_empresa,
                         {{"1- Comércio", "1"},
                          {"2- ME  (Microempresa)", "2"},
                          {"3- Comércio / Indústria", "3"},
                          {"5- Prestação de Serviços", "5"},
                          {"9- Outros", "9"}}));
    ds.push_back(simples("TTipodeEstabelecimento", " Tipo de estab. ", fiscal::campos::Tipo_de_estabelecimento,
                         {{"1- Único", "1"}, {"2- Matriz", "2"}, {"3- Filial", "3"}, {"4- Outros", "4"}}));
    ds.push_back(simples("TRegimeICMS", " Regime ICMS ", fiscal::campos::Regime,
                         {{"01 - CEC", "01"},
                          {"02 - CEC-ST", "02"},
                          {"03 - RAD-CEC", "03"},
                          {"04 - RAD-CEC-ST", "04"},
                          {"05 - Normal", "05"},
                          {"06 - Normal-ST", "06"},
                          {"07 - RAD", "07"},
                          {"08 - RAD-ST", "08"},
                          {"09 - Estimativa", "09"},
                          {"10 - Estimativa-ST", "10"}},
                         4));
    ds.push_back(simples("TTipoGIA", " Tipo de GIA ", fiscal::campos::Tipo_de_Gia, {{"1- Normal", "1"}, {"2- Substitutiva", "2"}}));
    ds.push_back(tabelaSimples());
    return ds;
}

} // namespace

const std::vector<DialogoEscolha> &DialogosEscolha()
{
    static const std::vector<DialogoEscolha> dialogos = montarDialogos();
    return dialogos;
}

const DialogoEscolha *DialogoPorNome(const QString &nome)
{
    for (const DialogoEscolha &d : DialogosEscolha())
        if (d.nome == nome)
            return &d;
    return nullptr;
}

platform::Status AplicarEscolha(platform::db::Dataset &empresas, const DialogoEscolha &dialogo, int opcao)
{
    if (opcao < 0 || opcao >= static_cast<int>(dialogo.opcoes.size()))
        return platform::makeError(QStringLiteral("Opção inexistente."), dialogo.nome);
    if (empresas.state() == platform::db::DatasetState::Browse) {
        if (platform::Status s = empresas.edit(); !s)
            return s;
    }
    for (const ValorCampo &v : dialogo.opcoes[static_cast<size_t>(opcao)].valores) {
        if (!empresas.field(v.campo).setAsString(v.valor))
            return empresas.lastError();
    }
    return {};
}

const std::vector<AnexoSimples> &AnexosSimplesNacional()
{
    static const std::vector<AnexoSimples> anexos = {
        {QStringLiteral("Anexo I: Comércio"), {QStringLiteral("01. Atividades comerciais")}},
        {QStringLiteral("Anexo II: Indústria"), {QStringLiteral("02. Atividades industriais")}},
        {QStringLiteral("Anexo III: Serviços"),
         {QStringLiteral("03. Atividade de locação de bens móveis (sem iss)"),
          QStringLiteral("03. creche, pré-escola e estabelecimento de ensino fundamental"),
          QStringLiteral("03. agência terceirizada de correios"), QStringLiteral("03. agência de viagem e turismo"),
          QStringLiteral("03. centro de formação de condutores de veículos automotores de transporte terrestre de passageiros e "
            "de carga"),
          QStringLiteral("03. agência lotérica"),
          QStringLiteral("03. serviços de manutenção e reparação de automóveis, caminhões, ônibus, outros veículos pesados, "
            "tratores, máquinas e equipamentos agrícolas"),
          QStringLiteral("03. serviços de instalação, manutenção e reparação de acessórios para veículos automotores"),
          QStringLiteral("03. serviços de manutenção e reparação de motocicletas, motonetas e bicicletas"),
          QStringLiteral("03. serviços de instalação, manutenção e reparação de máquinas de escritório e de informática"),
          QStringLiteral("03. serviços de reparos hidráulicos, elétricos, pintura e carpintaria em residências ou "
            "estabelecimentos civis ou empresariais, bem como manutenção e reparação de aparelhos "
            "eletrodomésticos"),
          QStringLiteral("03. serviços de instalação e manutenção de aparelhos e sistemas de ar condicionado, refrigeração, "
            "ventilação, aquecimento e tratamento de ar em ambientes controlados"),
          QStringLiteral("03. veículos de comunicação, de radiodifusão sonora e de sons e imagens, e mídia externa"),
          QStringLiteral("03. transporte municipal de passageiros"),
          QStringLiteral("03. outros serviços que não tenham sido objeto de vedação expressa no caput do artigo 17 da Lei "
            "123/2006")}},
        {QStringLiteral("Anexo IV: Serviços"),
         {QStringLiteral("04. construção de imóveis e obras de engenharia em geral, inclusive sob a forma de subempreitada"),
          QStringLiteral("04. empresas montadoras de estandes para feiras"),
          QStringLiteral("04. escolas livres, de línguas estrangeiras, artes, cursos técnicos e gerenciais"),
          QStringLiteral("04. produção cultural e artística"), QStringLiteral("04. produção cinematográfica e de artes cênicas")}},
        {QStringLiteral("Anexo V: Serviços"),
         {QStringLiteral("05. cumulativamente administração e locação de imóveis de terceiros"),
          QStringLiteral("05. academias de dança, de capoeira, de ioga e de artes marciais"),
          QStringLiteral("05. academias de atividades físicas, desportivas, de natação e escolas de esportes"),
          QStringLiteral("05. elaboração de programas de computadores, inclusive jogos eletrônicos, desde que desenvolvidos em "
            "estabelecimento do optante"),
          QStringLiteral("05. licenciamento ou cessão de direito de uso de programas de computação"),
          QStringLiteral("05. planejamento, confecção, manutenção e atualização de páginas eletrônicas, desde que realizados em "
            "estabelecimento do optante"),
          QStringLiteral("05. escritórios de serviços contábeis"), QStringLiteral("05. serviço de vigilância, limpeza ou conservação"),
          QStringLiteral("05. serviços de transportes intermunicipais e interestaduais")}},
    };
    return anexos;
}

QString CodigoAnexoDoNo(const QString &texto)
{
    if (texto.size() < 3 || texto.at(2) != QLatin1Char('.'))
        return {};
    return texto.left(2);
}

std::optional<DestinoAnexo> DestinoDoContexto(const QString &contexto)
{
    static const std::pair<const char *, DestinoAnexo> destinos[] = {
        {"CadastroEmpresas", {QStringLiteral("DM1.Empresas"), fiscal::campos::SN_AnexoPrincipal}},
        {"LanctoSaidas", {QStringLiteral("DM2.Saidas"), fiscal::campos::SN_CodAnexo}},
        {"LanctoServicos", {QStringLiteral("DM2.Servicos"), fiscal::campos::SN_CodAnexo}},
        {"LanctoECF", {QStringLiteral("DM2.TbECFA"), fiscal::campos::SN_CodAnexo}},
        {"LanctoEntradas", {QStringLiteral("DM2.Entradas"), fiscal::campos::SN_CodAnexo}},
        {"NovoCFOP", {QStringLiteral("DM1.NovoCFOP"), fiscal::campos::SN_CodAnexo}},
    };
    for (const auto &[nome, destino] : destinos)
        if (contexto == QLatin1String(nome))
            return destino;
    return std::nullopt;
}

const QStringList &UnidadesFederacao()
{
    static const QStringList ufs = {
        QStringLiteral("AC - Acre"),          QStringLiteral("AL - Alagoas"),         QStringLiteral("AM - Amazonas"),       QStringLiteral("AP - Amapá"),
        QStringLiteral("BA - Bahia"),         QStringLiteral("CE - Ceará"),           QStringLiteral("DF - Distrito Federal"), QStringLiteral("ES - Espírito Santo"),
        QStringLiteral("GO - Goiás"),         QStringLiteral("MA - Maranhão"),        QStringLiteral("MG - Minas Gerais"),   QStringLiteral("MS - Mato Grosso do Sul"),
        QStringLiteral("MT - Mato Grosso"),   QStringLiteral("PA - Pará"),            QStringLiteral("PB - Paraíba"),        QStringLiteral("PE - Pernambuco"),
        QStringLiteral("PI - Piauí"),         QStringLiteral("PR - Paraná"),          QStringLiteral("RJ - Rio de Janeiro"), QStringLiteral("RN - Rio Grande do Norte"),
        QStringLiteral("RO - Rondônia"),      QStringLiteral("RR - Roraima"),         QStringLiteral("RS - Rio Grande do Sul"), QStringLiteral("SC - Santa Catarina"),
        QStringLiteral("SE - Sergipe"),       QStringLiteral("SP - São Paulo"),       QStringLiteral("TO - Tocantins"),
    };
    return ufs;
}

} // namespace fiscal::cadastros
