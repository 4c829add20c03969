// As linhas e os dados do termo de rescisão.
#include "folha/rescisao/termorescisao.h"

#include "common/relatorios/paginarelatorio.h"
#include "common/tabelas/camposfolha.h"
#include "platform/db/field.h"

namespace folha::rescisao {

namespace cf = folha::campos;

namespace {

QString textoTermo(platform::db::Dataset &t, const QString &campo)
{
    platform::db::Field *f = t.findField(campo);
    return f ? f->asString().trimmed() : QString();
}

QDate dataTermo(platform::db::Dataset &t, const QString &campo)
{
    platform::db::Field *f = t.findField(campo);
    return f && !f->isNull() ? f->asDate() : QDate();
}

/// Rotinas das linhas "P" que não viram linha de provento: FGTS, totais e bases.
bool rotinaForaDosProventos(int rotina)
{
    switch (rotina) {
    case 14: case 79: case 80: case 81: case 82: case 90: case 91: case 93:
        return true;
    default:
        return false;
    }
}

} // namespace

std::vector<VerbaRescisao> LerVerbasRescisao(platform::db::Dataset &pagr, const QString &competencia,
                                             const QString &codigoFuncionario)
{
    std::vector<VerbaRescisao> r;
    if (!pagr.isActive())
        return r;
    for (Status s = pagr.first(); s && !pagr.eof(); s = pagr.next()) {
        if (textoTermo(pagr, cf::Competencia_SemAcento) != competencia
            || textoTermo(pagr, cf::Codigo_do_funcionario_SemAcento) != codigoFuncionario)
            continue;
        VerbaRescisao v;
        v.proventoDesconto = textoTermo(pagr, cf::Provento_Desconto).toUpper();
        v.rotina = textoTermo(pagr, cf::Codigo_rotina_mensal).toInt();
        v.descricao = textoTermo(pagr, cf::Descricao_da_verba);
        v.referencia = textoTermo(pagr, cf::Referencia);
        if (platform::db::Field *f = pagr.findField(cf::Valor); f && !f->isNull())
            v.valor = f->asCurrency();
        if (platform::db::Field *f = pagr.findField(cf::Base_de_Calculo); f && !f->isNull())
            v.baseCalculo = f->asCurrency();
        r.push_back(v);
    }
    return r;
}

BufferTermo MontarBufferTermo(const std::vector<VerbaRescisao> &verbas, const QString &causa, ModeloTermo modelo,
                              const QString &dataHomologacao)
{
    BufferTermo b;
    b.dataHomologacao = dataHomologacao;
    b.campo23 = causa.left(25);
    b.campo23B = causa.mid(25, 25);
    Moeda sobraProventos, sobraDescontos;
    for (const VerbaRescisao &v : verbas) {
        if (v.proventoDesconto == QLatin1String("P")) {
            if (v.rotina == 90)
                b.totalProventos = v.valor;
            else if (!rotinaForaDosProventos(v.rotina)) {
                if (static_cast<int>(b.proventos.size()) < kLinhasProventos)
                    b.proventos.push_back({v.descricao, v.referencia, v.valor});
                else
                    sobraProventos += v.valor;
            }
        } else if (v.proventoDesconto == QLatin1String("D")) {
            if (v.rotina == 91) {
                b.totalDescontos = v.valor;
                continue;
            }
            if (static_cast<int>(b.descontos.size()) < kLinhasDescontos)
                b.descontos.push_back({v.descricao, v.referencia, v.valor});
            else
                sobraDescontos += v.valor;
            if (modelo == ModeloTermo::Novo && (v.rotina == 22 || v.rotina == 23))
                b.pensao = v.referencia + QLatin1Char('%');
        }
    }
    if (sobraProventos > Moeda())
        b.outrosProventos = sobraProventos;
    if (sobraDescontos > Moeda())
        b.outrosDescontos = sobraDescontos;
    const Moeda proventos = b.totalProventos.value_or(Moeda());
    const Moeda descontos = b.totalDescontos.value_or(Moeda());
    if (proventos > descontos)
        b.liquidoReceber = proventos - descontos;
    else
        b.saldoDevedor = descontos - proventos;
    return b;
}

Status GravarBufferTermo(platform::db::Table &resccomp, const BufferTermo &b)
{
    if (Status s = resccomp.emptyTable(); !s)
        return s;
    if (Status s = resccomp.append(); !s)
        return s;
    const auto texto = [&resccomp](const QString &campo, const QString &v) { resccomp.field(campo).setAsString(v); };
    const auto moeda = [&resccomp](const QString &campo, const std::optional<Moeda> &v) {
        if (v)
            resccomp.field(campo).setAsCurrency(*v);
    };
    texto(cf::Data_p_Homologacao, b.dataHomologacao);
    texto(cf::Campo_23, b.campo23);
    texto(cf::Campo_23_B, b.campo23B);
    for (size_t i = 0; i < b.proventos.size(); ++i) {
        const QString n = QString::number(i + 1);
        texto(QStringLiteral("Provento D ") + n, b.proventos[i].descricao);
        texto(QStringLiteral("Provento R ") + n, b.proventos[i].referencia);
        moeda(QStringLiteral("Provento V ") + n, b.proventos[i].valor);
    }
    for (size_t i = 0; i < b.descontos.size(); ++i) {
        const QString n = QString::number(i + 1);
        texto(QStringLiteral("Desconto D ") + n, b.descontos[i].descricao);
        texto(QStringLiteral("Desconto R ") + n, b.descontos[i].referencia);
        moeda(QStringLiteral("Desconto V ") + n, b.descontos[i].valor);
    }
    moeda(cf::OutrosDescontos, b.outrosDescontos);
    moeda(cf::Total_Proventos, b.totalProventos);
    moeda(cf::Total_Descontos, b.totalDescontos);
    moeda(cf::Total_Liquido_Saldo_Dev, b.saldoDevedor);
    moeda(cf::Total_Liquido_a_receber, b.liquidoReceber);
    return resccomp.post();
}

QString InscricaoTermo(const QString &tipoInscricao, const QString &cgc, const QString &cei)
{
    if (tipoInscricao.trimmed() == QLatin1String("2"))
        return QStringLiteral("CEI: ") + cei;
    return comum::CnpjCpfImpresso(cgc);
}

DadosTermo LerDadosTermo(platform::db::Dataset &empresa, platform::db::Dataset &funcionario,
                         platform::db::Dataset &rescisao, platform::db::Dataset *tomadores)
{
    DadosTermo d;
    d.cnpjCei = InscricaoTermo(textoTermo(empresa, cf::TipodeInscricaoResp), textoTermo(empresa, cf::CGC_MF),
                               textoTermo(empresa, cf::CEI_INSS));
    d.codigoEmpresa = textoTermo(empresa, cf::Codigo);
    d.razaoSocial = textoTermo(empresa, cf::Razao_Social);
    d.endereco = textoTermo(empresa, cf::Endereco);
    d.numero = textoTermo(empresa, cf::Numero);
    d.complemento = textoTermo(empresa, cf::Complemento);
    d.bairro = textoTermo(empresa, cf::Bairro);
    d.municipio = textoTermo(empresa, cf::Municipio);
    d.uf = textoTermo(empresa, cf::UF);
    d.cep = textoTermo(empresa, cf::Cep);
    d.cnae = textoTermo(empresa, cf::CNAE7);
    d.fgtsBanco = textoTermo(empresa, cf::FGTS_Banco);
    d.fgtsAgencia = textoTermo(empresa, cf::FGTS_Agencia);
    d.fgtsCodigoAgencia = textoTermo(empresa, cf::FGTS_Codigo_Agencia);
    d.respNome = textoTermo(empresa, cf::RespResc_Nome);
    d.respCargo = textoTermo(empresa, cf::RespResc_Cargo);
    d.respCpf = textoTermo(empresa, cf::RespResc_CPF);

    d.codigoFuncionario = textoTermo(funcionario, cf::Codigo_do_funcionario);
    d.nome = textoTermo(funcionario, cf::Nome);
    d.nomeCompleto = textoTermo(funcionario, cf::NomeCompleto);
    d.enderecoFunc = textoTermo(funcionario, cf::Endereco);
    d.bairroFunc = textoTermo(funcionario, cf::Bairro);
    d.cidadeFunc = textoTermo(funcionario, cf::Cidade);
    d.ufFunc = textoTermo(funcionario, cf::UF);
    d.cepFunc = textoTermo(funcionario, cf::Cep);
    d.carteira = textoTermo(funcionario, cf::Carteira_Profissional);
    d.serieCtps = textoTermo(funcionario, cf::Serie_da_CTPS);
    d.ufCtps = textoTermo(funcionario, cf::UF_da_CTPS);
    d.pis = textoTermo(funcionario, cf::PIS_PASEP);
    d.cpf = textoTermo(funcionario, cf::CPF);
    d.contaFgts = textoTermo(funcionario, cf::Conta_FGTS);
    d.nomeMae = textoTermo(funcionario, cf::NomeMae);
    d.tipoFgts = textoTermo(funcionario, cf::Tipo_FGTS);
    d.nascimento = dataTermo(funcionario, cf::Data_de_nascimento);
    d.admissao = dataTermo(funcionario, cf::Data_de_admissao);
    d.opcao = dataTermo(funcionario, cf::Data_da_opcao);
    d.demissao = dataTermo(funcionario, cf::Data_de_demissao);

    d.avisoPrevio = dataTermo(rescisao, cf::Data_do_Aviso_Previo);
    if (platform::db::Field *f = rescisao.findField(cf::Maior_Remuneracao); f && !f->isNull())
        d.maiorRemuneracao = f->asCurrency();
    d.codigoSaque = textoTermo(rescisao, cf::Codigo_Saque);
    d.codigoAfastamento = d.codigoSaque;
    d.pensao = QStringLiteral("Não");

    const QString tomador = textoTermo(funcionario, cf::CodTomador);
    if (tomadores && !tomador.isEmpty() && tomadores->isActive()) {
        const QVariant cnpj = tomadores->lookup(cf::Codigo_SemAcento, {tomador}, cf::CnpjCei);
        d.cnpjTomador = cnpj.isNull() ? QString() : cnpj.toString().trimmed();
    }
    return d;
}

bool ImprimeDataAviso(const QDate &aviso, const QDate &demissao, bool caixaMarcada)
{
    return caixaMarcada || aviso != demissao;
}

QString NomeImagemTermo(const QString &codigoFuncionario, const QString &pis)
{
    QString digitos;
    for (QChar c : pis)
        if (c >= u'0' && c <= u'9')
            digitos += c;
    return codigoFuncionario + u'-' + digitos;
}


platform::Result<ImpressaoTermo> ImprimirTermo(ModeloTermo modelo, DadosTermo dados,
                                               const std::vector<VerbaRescisao> &verbas, const QString &causa,
                                               const QString &hojePorExtenso, PerguntasTermo &perguntas,
                                               platform::db::Table *resccomp)
{
    const auto perguntar = [&perguntas](const QString &titulo, const QString &pergunta, const QString &proposta) {
        return perguntas.perguntar(titulo, pergunta, proposta).value_or(proposta);
    };
    QString homologacao;
    if (modelo == ModeloTermo::Antigo)
        homologacao = perguntar(QStringLiteral("Homologação da rescisão"),
                                QStringLiteral(" Digite uma DATA. Exemplo: 19/05/1999 "), QString());
    ImpressaoTermo r;
    r.pastaImagem = QStringLiteral("Rescisao");
    r.nomeImagem = NomeImagemTermo(dados.codigoFuncionario, dados.pis);
    const BufferTermo buffer = MontarBufferTermo(verbas, causa, modelo, homologacao);
    if (resccomp)
        if (Status s = GravarBufferTermo(*resccomp, buffer); !s)
            return s.error();
    dados.localData = perguntar(QStringLiteral("Local e data"), QStringLiteral("Informe o local e a data:"),
                                dados.municipio + QStringLiteral("-") + dados.uf + QStringLiteral(", ")
                                    + hojePorExtenso);
    dados.codigoAfastamento = perguntar(QStringLiteral("Código de Saque"),
                                        QStringLiteral("Confirme o campo 26-Código de Afastamento: "),
                                        dados.codigoSaque);
    if (modelo == ModeloTermo::Novo)
        dados.pensao = perguntar(QStringLiteral("Campo 27: Pensão Alimentícia"),
                                 QStringLiteral("Confirme o conteúdo do campo:"),
                                 buffer.pensao.isEmpty() ? QStringLiteral("Não") : buffer.pensao);
    r.documento = DocumentoTermo(modelo, dados, buffer);
    return r;
}

} // namespace folha::rescisao
