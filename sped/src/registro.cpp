// Formatação dos campos, verificações comuns e fecho de um registro.
#include "sped/src/registro.h"

#include "sped/src/literal1252.h"

#include <algorithm>
#include <charconv>

namespace sped {
namespace {


// Turns arguments into fields, gathers what is wrong with a record, and writes or refuses it. A
// Registro formats each field through Formatador, which also feeds the execution's trace and
// observations; checks then add errors or observations to the same shared lists. grava comes last:
// any error there refuses the record, otherwise the fields are joined into a line and counted once
// written. AbreBloco, DocumentoCancelado and FechaBloco run this whole sequence for records with a
// single field. Since the lists belong to the execution, one record must reach grava before
// another starts.
int limitaMaximo(int maximo)
{
    return std::clamp(maximo, 1, Campo::MaximoCaracteres);
}

// Linha do SPED.txt em montagem (reaproveitada de um registro a outro).
std::string &linhaEmMontagem()
{
    // One buffer serves successive records to avoid allocating each time. It keeps the previous
    // line until cleared, and two records must not build lines at once.
    static std::string linha = [] {
        std::string s;
        s.reserve(4096);
        return s;
    }();
    return linha;
}

// Bytes que a página de código Windows-1252 não define.
bool semRepresentacao(unsigned char c)
{
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

bool controle(unsigned char c)
{
    return c < 32 || c == 0x7F;
}

bool ecoaNoCampo(unsigned char c)
{
    return !controle(c) && !semRepresentacao(c);
}

// Um valor escrito com ponto decimal e sem vírgula ("1234.56", "1.234.5"): o
// formatador numérico tiraria o ponto e o valor sairia multiplicado. Um ponto
// seguido de três dígitos é de milhar; "7318.15.00" (NCM) não é valor.
bool valorComPontoDecimal(std::string_view valor)
{
    valor = Apara(valor);
    if (!valor.empty() && (valor.front() == '-' || valor.front() == '+'))
        valor.remove_prefix(1);
    const std::size_t ponto = valor.rfind('.');
    if (ponto == std::string_view::npos || valor.find(',') != std::string_view::npos)
        return false;
    const auto digitos = [](std::string_view t) {
        return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // One or two digits after the last point suggest decimals. "1.234" has three and is taken as
    // thousands, so it raises no observation.
    const std::string_view decimais = valor.substr(ponto + 1);
    if (decimais.size() < 1 || decimais.size() > 2 || !digitos(decimais))
        return false;
    const std::string_view inteiro = valor.substr(0, ponto);
    if (digitos(inteiro))
        return true;
    // Com pontos de milhar: 1 a 3 dígitos, depois grupos ".ddd".
    const std::size_t primeiro = inteiro.find('.');
    // With no point in this part, find gives npos, which is greater than 3, so non-digit text is
    // also rejected here. For "7318.15.00" the first group has four digits and the answer is
    // false.
    if (primeiro == 0 || primeiro > 3 || !digitos(inteiro.substr(0, primeiro)))
        return false;
    // Moves one group of a point and three digits at a time. For "1.234.5" the integer part is
    // "1.234": the single group ".234" fits and ends exactly at the end, so the value is reported.
    for (std::size_t i = primeiro; i < inteiro.size(); i += 4) {
        if (inteiro[i] != '.' || i + 4 > inteiro.size() || !digitos(inteiro.substr(i + 1, 3)))
            return false;
    }
    return true;
}

} // namespace

// Os dois formatadores de campo; escrevem direto no campo e no rastro.
struct Formatador {
    static void excesso(Execucao &execucao, const Rotulo &rotulo, int maximo, std::size_t passados)
    {
        std::string observacao;
        rotulo.acrescenta(observacao);
        observacao += "\tQuantidade de caracteres maior que o permitido - Permitido: ";
        observacao += std::to_string(maximo);
        observacao += "; Passados: ";
        observacao += std::to_string(passados);
        execucao.observacoes().push_back(std::move(observacao));
    }

    // Mantém os caracteres que `aceita` aceita, na ordem, até `maximo` (o excesso é
    // observado); `troca` dá o caractere gravado no lugar de cada um mantido.
    template <class Aceita, class Troca>
    static Campo formata(Execucao &execucao, std::string_view recebido, std::size_t inicio, int maximo,
                         const Rotulo &rotulo, Aceita aceita, Troca troca)
    {
        // Keeps the limit between 1 and what a Campo can hold, whatever the caller asked for.
        maximo = limitaMaximo(maximo);
        Campo campo;
        std::size_t mantidos = 0;
        for (std::size_t i = inicio; i < recebido.size(); ++i) {
            const auto c = static_cast<unsigned char>(recebido[i]);
            if (!aceita(c))
                continue;
            // Characters past the limit are counted but not stored, so the observation can give
            // the real size. "KILOGRAMA" with a limit of 6 is stored as "KILOGR" and reported as 9
            // passed.
            if (mantidos < static_cast<std::size_t>(maximo))
                campo.m_dados[mantidos] = static_cast<char>(troca(c));
            ++mantidos;
        }
        if (mantidos > static_cast<std::size_t>(maximo))
            excesso(execucao, rotulo, maximo, mantidos);
        const std::size_t tamanho = std::min(mantidos, static_cast<std::size_t>(maximo));
        // Each field carries its own closing bar, and the stored size includes it. An empty
        // argument therefore becomes a lone bar, which keeps the later fields in their positions.
        campo.m_dados[tamanho] = '|';
        campo.m_tamanho = static_cast<std::uint16_t>(tamanho + 1);
        // The trace receives the argument as it arrived, including skipped leading blanks, so a
        // report shows both what was passed and what was stored.
        execucao.rastro().campo(rotulo, recebido, campo.valor());
        return campo;
    }

    static Campo texto(Execucao &execucao, std::string_view recebido, int maximo, const Rotulo &rotulo)
    {
        // Leading blanks and control characters are skipped without an observation; they separate
        // no words.
        std::size_t inicio = 0;
        while (inicio < recebido.size() && static_cast<unsigned char>(recebido[inicio]) <= ' ')
            ++inicio;
        // Depois do início, um caractere de controle ou um byte que a página de código
        // não tem vira branco, com observação: tirá-lo juntaria as palavras em volta.
        std::size_t trocados = 0;
        // The bar is dropped because it separates fields in the line. Neither it nor '!' counts
        // toward the limit or the replaced total. The replacement function runs just for stored
        // characters, so trocados leaves out those beyond the limit.
        Campo campo = formata(
            execucao, recebido, inicio, maximo, rotulo, [](unsigned char c) { return c != '!' && c != '|'; },
            [&trocados](unsigned char c) {
                if (ecoaNoCampo(c))
                    return c;
                ++trocados;
                return static_cast<unsigned char>(' ');
            });
        if (trocados > 0) {
            std::string observacao;
            rotulo.acrescenta(observacao);
            observacao += "\tCaractere de controle ou sem representação em Windows-1252 substituído por branco - "_cp
                          "Quantidade: ";
            observacao += std::to_string(trocados);
            execucao.observacoes().push_back(std::move(observacao));
        }
        return campo;
    }

    static Campo numero(Execucao &execucao, std::string_view recebido, int maximo, const Rotulo &rotulo)
    {
        // O campo numérico não tem sinal: um valor negativo sairia positivo sem aviso.
        const std::string_view aparado = Apara(recebido);
        // The sign is reported only when a digit is present, so a lone "-" used as a placeholder
        // raises nothing.
        if (!aparado.empty() && aparado.front() == '-'
            && aparado.find_first_of("0123456789") != std::string_view::npos) {
            std::string observacao;
            rotulo.acrescenta(observacao);
            observacao += "\tValor negativo não permitido; o sinal foi descartado - Passado: "_cp;
            EcoaArgumento(observacao, recebido);
            execucao.observacoes().push_back(std::move(observacao));
        }
        // Só a vírgula separa decimais: "1234.56" sairia 123456.
        if (valorComPontoDecimal(aparado)) {
            std::string observacao;
            rotulo.acrescenta(observacao);
            observacao += "\tValor com ponto decimal e sem vírgula: o ponto foi descartado e os dígitos mantidos "_cp
                          "(o separador decimal é a vírgula) - Passado: "_cp;
            EcoaArgumento(observacao, recebido);
            execucao.observacoes().push_back(std::move(observacao));
        }
        // Formats the original argument, not the trimmed one, so that the trace shows it
        // unchanged. The observations above do not alter the digits kept.
        return formata(
            execucao, recebido, 0, maximo, rotulo, [](unsigned char c) { return CaractereNumValido(c); },
            [](unsigned char c) { return c; });
    }
};

bool Campo::temDigito() const
{
    return std::any_of(m_dados, m_dados + m_tamanho, [](char c) { return c >= '0' && c <= '9'; });
}

Registro::Registro(std::string_view codigo, std::string_view cabecalho, int larguraRotulo)
    : m_execucao(Execucao::instancia()), m_codigo(codigo), m_largura(larguraRotulo)
{
    // Without an open execution the object stays closed and the trace is untouched. Callers must
    // test it and return -1 before formatting, and grava repeats the test.
    if (!m_execucao.VerificaInicio())
        return;
    m_aberto = true;
    m_indice = m_execucao.tabela().IndiceRegistro(codigo);
    if (!cabecalho.empty())
        m_execucao.rastro().linha(cabecalho);
}

Campo Registro::texto(Argumento argumento, int maximo, std::string_view rotulo, int largura)
{
    return Formatador::texto(m_execucao, argumento.texto(), maximo, rotuloDoCampo(rotulo, largura));
}

Campo Registro::numero(Argumento argumento, int maximo, std::string_view rotulo, int largura)
{
    return Formatador::numero(m_execucao, argumento.texto(), maximo, rotuloDoCampo(rotulo, largura));
}

Campo Registro::data(Argumento argumento, std::string_view rotulo, int largura)
{
    // The converted text is a local, which is enough because the trace copies it. The trace of a
    // date thus shows the converted form, not the caller's.
    const std::string convertida = ddmmaaaaToSPEDDate(argumento.texto());
    return numero(convertida, 8, rotulo, largura);
}

Campo Registro::contagem(long long valor, std::string_view rotulo, int largura)
{
    // A 64-bit value needs at most 20 characters, sign included. to_chars writes no final zero, so
    // the length is taken from the returned pointer.
    char texto[24];
    const auto fim = std::to_chars(texto, texto + sizeof texto, valor).ptr;
    return numero(std::string_view(texto, static_cast<std::size_t>(fim - texto)), Campo::MaximoCaracteres, rotulo,
                  largura);
}

void Registro::verificaOrdem()
{
    const TabelaRegistros &tabela = m_execucao.tabela();
    // A broken order is an observation, not an error, so the record is still written. The check
    // looks at earlier records and must run before grava counts this one.
    if (const QuebraOrdem quebra = tabela.verificaOrdem(m_indice))
        m_execucao.observacoes().push_back(ObservacaoOrdem(tabela, m_indice, quebra));
}

std::string ObservacaoOrdem(const TabelaRegistros &tabela, int indice, const QuebraOrdem &quebra)
{
    // Index 0 or below stands for no known record and prints "?" instead of reading the table.
    const auto codigo = [&](int i) { return i > 0 ? tabela[i].codigo() : std::string_view("?"); };
    std::string texto(ObservacaoQuebraSequencia);
    texto += " Registro ";
    texto += codigo(indice);
    switch (quebra.tipo) {
    case QuebraOrdem::Nenhuma:
        break;
    case QuebraOrdem::SemPai:
        texto += " sem o registro pai ";
        // For an H010 whose parent H005 is not open after an H001, the sentence ends in "Registro
        // H010 sem o registro pai H005 aberto (último registro gravado: H001)."
        texto += codigo(quebra.referencia);
        texto += " aberto (";
        if (tabela.ultimoGravado() > 0) {
            texto += "último registro gravado: "_cp;
            texto += codigo(tabela.ultimoGravado());
        } else {
            texto += "nenhum registro gravado antes";
        }
        texto += ')';
        break;
    case QuebraOrdem::BlocoAnterior:
        texto += " do bloco ";
        texto += tabela[indice].Bloco;
        texto += " depois de registro do bloco ";
        texto += tabela[quebra.referencia].Bloco;
        texto += " (";
        texto += codigo(quebra.referencia);
        texto += ')';
        break;
    case QuebraOrdem::BlocoEncerrado:
        texto += " depois do encerramento do bloco ";
        texto += tabela[indice].Bloco;
        texto += " (";
        texto += codigo(quebra.referencia);
        texto += ')';
        break;
    case QuebraOrdem::ArquivoEncerrado:
        texto += " depois do encerramento do arquivo (";
        texto += codigo(quebra.referencia);
        texto += ')';
        break;
    case QuebraOrdem::DepoisDoIrmao:
        texto += " depois do registro ";
        texto += codigo(quebra.referencia);
        texto += ", do mesmo registro pai ";
        texto += codigo(tabela[indice].Pai);
        texto += ", que o leiaute põe depois dele"_cp;
        break;
    case QuebraOrdem::DepoisDePosterior:
        texto += " depois do registro ";
        texto += codigo(quebra.referencia);
        texto += ", que o leiaute põe depois dele"_cp;
        break;
    case QuebraOrdem::ForaDoInicio:
        texto += " depois de outros registros (último registro gravado: "_cp;
        texto += codigo(quebra.referencia);
        texto += "): ele abre o arquivo";
        break;
    }
    texto += '.';
    return texto;
}

bool Registro::verificaUnico()
{
    // Looks at records already accepted, so it must run before grava; earlier refused attempts
    // don't count as a first one. The queued error is enough to refuse this record, which lets
    // callers ignore the result.
    if (slot().OK <= 0)
        return false;
    m_execucao.erros().push_back(ErroRegistroUnico(m_codigo));
    return true;
}

void Registro::erro(int numero, std::string_view texto, std::string_view valor)
{
    std::string linha(1, '-');
    linha += std::to_string(numero);
    // Pads the number to five columns so that the texts line up: 1 gives "-1" plus three blanks,
    // and 12 gives "-12" plus two. The number is passed as positive because the minus sign is
    // added here.
    if (linha.size() < 5)
        linha.append(5 - linha.size(), ' ');
    linha += texto;
    linha += valor;
    m_execucao.erros().push_back(std::move(linha));
}

void Registro::confereCfop(int numero, const Campo &cfop)
{
    if (!vCOD_CFOP(cfop))
        erro(numero, "Numero de CFOP inválido: "_cp, cfop);
}

void Registro::erroLinha(std::string_view linha)
{
    // Takes a complete line, with its number and padding already in place, unlike erro.
    m_execucao.erros().emplace_back(linha);
}

void Registro::observacao(std::string_view texto)
{
    m_execucao.observacoes().emplace_back(texto);
}

int Registro::grava(std::initializer_list<std::string_view> campos)
{
    if (!m_aberto)
        return -1;
    SlotRegistro &registro = slot();
    // Counted before anything is written, because GravaErro and GravaRegistro empty the list. A
    // record with both an observation and an error adds to OBS and ERROS.
    if (!m_execucao.observacoes().empty())
        ++registro.OBS;
    if (!m_execucao.erros().empty()) {
        m_execucao.GravaErro();
        ++registro.ERROS;
        return -1;
    }
    std::string &linha = linhaEmMontagem();
    linha.clear();
    linha += '|';
    linha += m_codigo;
    linha += '|';
    // No separator is added between fields because each already ends in a bar: fields "A|" and "|"
    // under H010 give "|H010|A||".
    for (const std::string_view campo : campos)
        linha += campo;
    if (!m_execucao.GravaRegistro(linha)) {
        // A linha não está no arquivo: contá-la faria os totais do bloco 9 mentirem.
        ++registro.ERROS;
        return -1;
    }
    // Counted only after the line is in the file, since block totals and order checks rely on this
    // table.
    m_execucao.tabela().contaGravado(m_indice);
    return 0;
}

std::string ErroRegistroUnico(std::string_view codigo)
{
    std::string erro = "-1   Só deve haver 1(um) Registro"_cp;
    erro += codigo;
    erro += " no arquivo do SPED : Função Registro"_cp;
    erro += codigo;
    erro += " chamada mais de 1(uma) vez";
    return erro;
}

int AbreBloco(std::string_view codigo, std::string_view cabecalho, int larguraRotulo, Argumento IND_MOV,
              FormatoMovimento formato)
{
    Registro r(codigo, cabecalho, larguraRotulo);
    if (!r)
        return -1;
    // The format decides which filter applies: text keeps letters, while the numeric form drops
    // what CaractereNumValido rejects before vIND_MOV sees the value.
    const Campo movimento = formato == FormatoMovimento::Texto ? r.texto(IND_MOV, 1, "Indicador de movimento:")
                                                                : r.numero(IND_MOV, 1, "Indicador de movimento:");
    r.verificaOrdem();
    r.verificaUnico();
    if (!vIND_MOV(movimento))
        r.erro(2, "Indicador de movimento : ", movimento);
    return r.grava({movimento});
}

int DocumentoCancelado(std::string_view codigo, std::string_view cabecalho, int larguraRotulo, int maximo,
                       Argumento NUM_DOC_CANC)
{
    Registro r(codigo, cabecalho, larguraRotulo);
    if (!r)
        return -1;
    // The size limit comes from the caller. No uniqueness check follows, so a document may list
    // several cancelled numbers.
    const Campo cancelado = r.numero(NUM_DOC_CANC, maximo, "Número do documento fiscal cancelado"_cp);
    r.verificaOrdem();
    return r.grava({cancelado});
}

int FechaBloco(std::string_view codigo, std::string_view cabecalho, int larguraRotulo)
{
    Registro r(codigo, cabecalho, larguraRotulo);
    if (!r)
        return -1;
    const char bloco = codigo.empty() ? '\0' : codigo.front();
    // The trace refers to the label without copying it, so this string must live until grava has
    // finished. A temporary passed to contagem would leave a dangling view.
    std::string rotulo = "Quantidade total de linhas do Bloco ";
    rotulo += bloco;
    rotulo += ':';
    // The 1 is the closing line itself, which is not yet counted. With one H001, one H005 and
    // three H010 written, the sum is 5 and the line is "|H990|6|". Refused records are not in the
    // sum.
    const Campo quantidade = r.contagem(1 + r.execucao().tabela().somaBloco(bloco), rotulo);
    r.verificaOrdem();
    r.verificaUnico();
    return r.grava({quantidade});
}

} // namespace sped
