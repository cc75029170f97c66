"""The price offer's configuration on a firm on the server (offer_config.py): the same choices
from the menu, wofp.mem in the firm folder, the offer text committed into the server's firm
header, the layout's pictures, and "Renunta" keeping the stored text."""

import offer_config
from server_partner_deletion import blank_row

SERVER = True


def firm_header(p):
    with p.step("the firm header on the server, as the firm's set-up holds it"):
        if p.server.client("select count(*) from intrfac").split()[-1] == "0":
            blank_row(p.server, "intrfac", {"nwork": 1})


def run(p, tables):
    offer_config.run(p, tables, firm_header)
